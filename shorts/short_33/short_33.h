#pragma once
// Short 33, the asteroid galaxy: a rocket at the bottom of a space scene fires a shot
// straight up every half second by itself; the child steers it by holding the left or the
// right half of the scene. Coloured asteroids drift in from the sides, three at a time, and
// each needs five hits. Five destroyed asteroids of the target colour win: the rest blow
// up, the rocket flies away and the game is over. It cannot be lost; its score is fixed.
#include <string>
#include <vector>

#include "curriculum/short_controller.h"
#include "kit/touchable.h"
#include "platform/audio/audio.h"
#include "platform/runtime/ref.h"

namespace game {

class obj_short_33_ship;
class obj_short_33_mask;

inline constexpr const char* snd_short_33_rocket_flying = "snd_short_33_rocket_flying";
inline constexpr const char* snd_short_33_leave = "snd_short_33_leave";
inline constexpr const char* snd_short_33_shot = "snd_short_33_shot";
inline constexpr const char* snd_short_33_hit = "snd_short_33_hit";
inline constexpr const char* snd_short_33_explosion = "snd_short_33_explosion";
inline constexpr const char* snd_short_33_click = "snd_short_33_click";

inline constexpr const char* kShort33Skeleton = "shorts/short_33/34_galaxy_new.json";
inline constexpr double kShort33Weight = 1.3;
inline constexpr int kShort33Targets = 5;       // target asteroids to destroy; the gauge's total
inline constexpr int kShort33HitsToBlow = 5;    // hits an asteroid takes
inline constexpr int kShort33InFlight = 3;
inline constexpr int kShort33HintSeconds = 12;
inline constexpr double kShort33ShipLift = 255;   // times g_scale below the scene centre
inline constexpr double kShort33ZoneOffset = 155; // times g_scale either side of the centre
inline constexpr double kShort33ZoneWidth = 310;  // times g_scale
inline constexpr double kShort33ZoneHeight = 620; // times g_scale
inline constexpr double kShort33StartGap = 45;    // start points lie at least this far apart
inline constexpr int kShort33AsteroidDepth = -98;
inline constexpr int kShort33TargetDepth = -99;
inline constexpr int kShort33ShipDepth = -99;
inline constexpr int kShort33ShotDepth = -99;
inline constexpr int kShort33ZoneDepth = -101;

// The controller's own user events.
inline constexpr int kShort33SpawnThree = 1;
inline constexpr int kShort33SpawnOne = 3;
inline constexpr int kShort33Win = 4;
// The asteroid's set-up user event and its blow-up alarm at the win.
inline constexpr int kShort33AsteroidSetUp = 0;
inline constexpr int kShort33AlarmBlowUp = 0;
// The rocket's alarms.
inline constexpr int kShort33AlarmShoot = 0;
inline constexpr int kShort33AlarmFlyAway = 1;

// One asteroid's start point, kept while it is in flight.
struct Short33Start {
  int id;
  double x, y;
};

class obj_short_33_contr : public ShortController {
  TC_KIND(obj_short_33_contr, ShortController)

 public:
  std::vector<int> colors_list2;  // the other colours and one target copy
  int cur_asters = 0;             // target asteroids in flight
  std::vector<Short33Start> asteroids_tr;
  int spr_bg = tc::kNoPicture;
  tc::Ref<obj_short_33_ship> ship;
  tc::Ref<obj_short_33_mask> zone_right, zone_left;

  void on_create() override;
  /// kShort33SpawnThree, kShort33SpawnOne, kShort33Win; the framework's game over.
  void on_user(int n) override;
  /// The gauge, then the backdrop, unclipped.
  void on_draw() override;
  void on_room_end() override;

  void enable_play_objects() override;
  bool decision_complete() const override { return cnt >= kShort33Targets; }
  void idle_hint() override;

  // One asteroid (user event 3), unless the game is won.
  void spawn_one();
  // An asteroid leaves the bookkeeping, by blowing up or by starting to leave.
  void forget_start(int id);
  void win();
  static std::string intro();

 private:
  int next_start_id_ = 1;
};

class obj_short_33_ship : public tc::Instance {
  TC_KIND(obj_short_33_ship, tc::Instance)

 public:
  int spr_right = tc::kNoPicture, spr_left = tc::kNoPicture;
  int move_left = 0, move_right = 0;
  double move_speed = 10;
  double fire_interval = 0.5;  // seconds
  int fire = 0;
  tc::PlayingSound engine;
  tc::Ref<obj_short_33_contr> contr;

  void on_create() override;
  /// kShort33AlarmShoot, kShort33AlarmFlyAway.
  void on_alarm(int n) override;
  void on_step() override;
  void on_animation_end(int track, const std::string& animation) override;
  /// The rocket and the two steering arrows, clipped.
  void on_draw() override;
};

class obj_short_33_fire : public tc::Instance {
  TC_KIND(obj_short_33_fire, tc::Instance)

 public:
  double move_speed = 30;

  void on_create() override;
  void on_end_step() override;
  void on_draw() override;
};

class obj_short_33_fire_blow : public tc::Instance {
  TC_KIND(obj_short_33_fire_blow, tc::Instance)

 public:
  void on_create() override;
  void on_animation_end(int track, const std::string& animation) override;
  void on_draw() override;
};

class obj_short_33_asteroid : public tc::Instance {
  TC_KIND(obj_short_33_asteroid, tc::Instance)

 public:
  int num = 1;        // kind, 1 to 3
  double bb = 40;     // radius
  int dir = 1;        // 1 entered at the left and flies right; 0 the reverse
  int color = 16777215;
  int cur_color = 0;
  double move_speed = 1;  // cruise speed
  int state = 0;          // hits taken
  int pass_borders = 0;
  int my_copy = 0;        // 1 while fading out after leaving
  int touched = 0;        // 1 once blown up or the game is won
  int tr_id = 0;          // its start point in the controller's list
  int booked = 1;         // 1 until it has left the controller's bookkeeping
  std::string bone;
  int aster_dmg = tc::kNoPicture;

  /// kShort33AsteroidSetUp.
  void on_user(int n) override;
  /// kShort33AlarmBlowUp.
  void on_alarm(int n) override;
  void on_step() override;
  void on_animation_end(int track, const std::string& animation) override;
  void on_draw() override;

  void take_hit(double from_x, double from_y);
  void blow_up(int priority);
  bool blowing() const;
};

class obj_short_33_mask : public tc::Touchable {
  TC_KIND(obj_short_33_mask, tc::Touchable)

 public:
  int move_diraction = 0;  // 0 the left zone, 1 the right zone
  int md = 0;
  tc::Ref<obj_short_33_mask> other;
  tc::Ref<obj_short_33_contr> contr;

  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_draw() override {}
  tc::HitRect mt_bbox() const override;

  void choose_dir();

 private:
  int hold_dev_ = -1;
};

// A picture or skeleton loaded under its cached name; one that failed to load once stays the
// fallback, so a missing file is reported once rather than by every shot or asteroid.
int short_33_sprite(const std::string& file, const std::string& name);
// Gives the instance the game's one skeleton (the rocket's, the asteroids', the blasts').
void take_galaxy_skeleton(tc::Instance& inst);

// The script of the game: radius of a kind, start x of a side, a random start y.
double new_bb(int kind);
double x_on_dir(int side, double bb);
double y_on_dir(double bb);
obj_short_33_asteroid* creat_asteroid(double x, double y, int side, double bb, int kind, int colour,
                                      int tr_id);

}  // namespace game
