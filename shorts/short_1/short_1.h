#pragma once
// Short 1, ducks and ducklings: a mother duck in the target colour sits at the right of a
// bath; seven ducklings, three in her colour, swim to and fro. The child drags her three
// ducklings home to her. A tap, a bar of soap and its foam bubbles are toys in the bath.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "curriculum/short_controller.h"
#include "platform/motion/particles.h"
#include "shorts/short_1/short_1_touch.h"

namespace game {

class obj_short_1_contr;

inline constexpr int kDucklingCount = 7;
inline constexpr int kTargetDucklings = 3;
inline constexpr double kDucksWeight = 1.3;
inline constexpr double kSwimStep = 0.125;       // room units a frame
inline constexpr double kDuckPathSpeed = 35;     // room units a frame
inline constexpr double kDragLiftStep = 5;       // not scaled
inline constexpr double kDragLiftMax = 30;       // not scaled
inline constexpr double kDragTopLimit = 340;     // room y a dragged duckling stays below
inline constexpr int kDuckHintSeconds = 12;
inline constexpr int kFoamPictures = 5;
// The bubbles the soap keeps in the bath: a press pops the third and adds one, so three live
// bubbles is the most a steady hand reaches; the soap never adds one past it.
inline constexpr int kFoamMaxLive = 3;
inline constexpr int kFoamPopFrames = 50;
inline constexpr int kSoapBubbleDelay = 10;
inline constexpr double kSoapBubbleOffset = 75;  // not scaled

inline constexpr int kWhiteNoColour = 16777215;
inline constexpr int kForbiddenWhite = 16774895;
inline constexpr int kForbiddenBlack = 2039583;

inline constexpr const char* snd_short_1_wrong = "snd_short_1_wrong";
inline constexpr const char* snd_short_1_splash = "snd_short_1_splash";
inline constexpr const char* snd_short_1_home = "snd_short_1_home";
inline constexpr const char* snd_short_1_tap_open = "snd_short_1_tap_open";
inline constexpr const char* snd_short_1_tap_close = "snd_short_1_tap_close";
inline constexpr const char* snd_short_1_water_idle = "snd_short_1_water_idle";
inline constexpr const char* snd_short_1_foam = "snd_short_1_foam";
inline constexpr const char* snd_short_1_pop = "snd_short_1_pop";

struct DucklingStart {
  double x, y;  // from the scene centre, times g_scale
  int facing;   // also the first swimming direction
};

inline constexpr std::array<DucklingStart, kDucklingCount> kDucklingStarts{{{-187, 54, 1},
                                                                           {-36, 43, 1},
                                                                           {-121, 26, 1},
                                                                           {38, 63, 1},
                                                                           {-123, 83, -1},
                                                                           {-51, 94, -1},
                                                                           {68, 72, -1}}};

struct Point {
  double x, y;
};

// The home places at the mother, handed out in this order (times g_scale).
inline constexpr std::array<Point, kTargetDucklings> kHomePlaces{{{203, 23}, {238, 13}, {228, 38}}};
// The three bubbles the bath starts with (times g_scale).
inline constexpr std::array<Point, 3> kFoamStarts{{{94, 53}, {-28, 18}, {-167, 78}}};

// A rectangle in room units, edges inclusive.
struct Band {
  double left, top, right, bottom;
  bool contains(double px, double py) const {
    return px >= left && px <= right && py >= top && py <= bottom;
  }
};

// The water band the ducklings swim in and the bubbles drift in.
Band water_band();
// The mother's drop rectangle: room units, not scaled.
Band mother_rect();
// The grid point of the water band nearest to (px, py), each axis apart, ties to the smaller.
Point return_point(double px, double py);

class obj_short_1_duckling : public obj_short_1_mtObj {
  TC_KIND(obj_short_1_duckling, obj_short_1_mtObj)

 public:
  int num = 0;
  int col = kWhiteNoColour;
  int move = 0;
  int dir = 1;
  int md = 0;
  double md_x = 0, md_y = 0;
  double start_xx = 0, start_yy = 0;
  double targ_xx = 0, targ_yy = 0;
  int done = 0;
  int fin = 0;
  double cnt = 0;
  int going = 0;  // 1 on the way back to the water, 2 on the way home

  // Dresses it: skeleton, tint, facing; untouchable unless the game is a restart.
  void set_up(int number, int colour, int facing);
  bool is_target() const;

  void on_alarm(int n) override;  // alarm 0: starts swimming
  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_step() override;
  void on_path_end() override;
  void on_animation_end(int track, const std::string& animation) override;
  /// Lifted while dragged.
  void on_draw() override;
  tc::HitRect mt_bbox() const override;

  // The drop, by the holding finger or the game's end.
  void release();

 private:
  void keep_in_drag_bounds();
  void glide_to(double tx, double ty);
  void arrive_home();
};

// The mother's front, drawn in front of the ducklings at home; her welcome ends the game.
class obj_short_1_duck : public tc::Instance {
  TC_KIND(obj_short_1_duck, tc::Instance)

 public:
  void on_create() override;
  void on_animation_end(int track, const std::string& animation) override;
};

class obj_short_1_duck_back : public tc::Instance {
  TC_KIND(obj_short_1_duck_back, tc::Instance)

 public:
  void on_create() override;
  void on_animation_end(int track, const std::string& animation) override;
};

class obj_short_1_water : public obj_short_1_mtObj {
  TC_KIND(obj_short_1_water, obj_short_1_mtObj)

 public:
  int press = 0;   // 1 while "start" or "end" runs
  int action = 0;  // 1 while the water runs

  void on_create() override;
  void on_mt_press() override;
  void on_animation_end(int track, const std::string& animation) override;
  tc::HitRect mt_bbox() const override;
};

class obj_short_1_soap : public obj_short_1_mtObj {
  TC_KIND(obj_short_1_soap, obj_short_1_mtObj)

 public:
  int press = 0;  // 1 while "action" runs

  void on_create() override;
  void on_mt_press() override;
  void on_alarm(int n) override;  // alarm 0: the squeeze makes its bubble
  void on_animation_end(int track, const std::string& animation) override;
  tc::HitRect mt_bbox() const override;
};

class obj_short_1_foam : public obj_short_1_mtObj {
  TC_KIND(obj_short_1_foam, obj_short_1_mtObj)

 public:
  struct Drift {
    double x = 0, y = 0, heading = 0, speed = 0;
  };
  Drift foam_arr;
  double bf_left = 0, bf_right = 0, bf_top = 0, bf_bott = 0;
  int meeting = 0;
  int cnt_meeting = 0;
  int destroy = 0;  // 1: pops at its next step
  int popped = 0;   // 1 once it has burst
  int particle_depth = 0;
  std::unique_ptr<tc::ParticleSystem> parts;

  // Sets drift, bath band, picture and depth; `full` starts it at full size.
  void set_up(int picture, double heading, double speed, bool full);

  void on_step() override;
  void on_mt_press() override;
  void on_alarm(int n) override;  // alarm 0: removed with its particles
  void on_cleanup() override;

  void pop();
  bool live() const { return destroy == 0 && popped == 0; }

 private:
  void one_step();
};

class obj_short_1_contr : public ShortController {
  TC_KIND(obj_short_1_contr, ShortController)

 public:
  int answ_cnt = 0;
  std::array<double, 2> swimming_zone{0, 0};
  std::vector<Point> targ_coords;
  std::array<int, kFoamPictures> sprs_foam{};
  int spr_bg = tc::kNoPicture;
  int task_started = 0;  // 1 once the task start has run: idle hints wait for it
  std::array<tc::Ref<obj_short_1_duckling>, kDucklingCount> ducklings;
  tc::Ref<obj_short_1_duck> duck;
  tc::Ref<obj_short_1_duck_back> duck_back;

  void on_create() override;
  void on_alarm(int n) override;
  void on_user(int n) override;
  void on_draw() override;
  void on_room_end() override;

  void enable_play_objects() override;
  void start_scene() override;
  void idle_hint() override;
  void before_game_over() override;
  int gauge_count() const override { return answ_cnt; }

  // The soap's bubble at (x, y): a random picture, heading 90-270, growing from nothing.
  void make_soap_bubble(double x, double y, int depth);
  // The game is decided once the mother's welcome ends with three at home.
  void end_if_all_home();
  static std::string line();
};

obj_short_1_contr* short_1_controller();

}  // namespace game
