#pragma once
// Short 17, ice cream for the tongue: three ice creams stand side by side, one of them in the
// target colour, and a tongue reaches up from below the scene. The child holds the tongue and
// drags: pulling up stretches it, moving sideways aims it. Where its tip touches an ice cream,
// that ice cream is licked away in nine stages; the first one licked away ends the game, with
// the full score when it was the target-coloured one and none otherwise.
#include <array>
#include <string>

#include "curriculum/short_controller.h"
#include "kit/touchable.h"
#include "platform/gfx/types.h"

namespace game {

class obj_short_17_contr;

inline constexpr int kIceCount = 3;
inline constexpr int kIceStages = 9;          // stage 9: licked away
inline constexpr int kLicksPerStage = 10;     // contact steps that take one stage off
inline constexpr int kIceEndSteps = 5;        // from stage 9 to the game over
inline constexpr double kLickRadius = 40;     // room units, not scaled
inline constexpr double kTongueLean = 25;     // degrees either way
inline constexpr double kTonguePull = 280;    // room units, plus the lean
inline constexpr double kTongueStretch = 290; // pull and lean over this give y_s
inline constexpr double kTongueRetract = 0.1; // the retraction factor's rise per step
inline constexpr int kIceHintSeconds = 14;
inline constexpr int kIceActionHintSeconds = 12;
// The tongue skeleton's reach above its origin and below it, in skeleton units.
inline constexpr double kTongueLength = 245;
inline constexpr double kTongueBelow = 8;

// The ice cream's alarm: stage 9 was reached five steps ago.
inline constexpr int kIceAlarmEnd = 0;

class obj_short_17_ice : public tc::Instance {
  TC_KIND(obj_short_17_ice, tc::Instance)

 public:
  int num = 0;            // its place from the left, 0..2
  int col = 16777215;     // its colour
  int stage = 0;          // 0 whole .. 9 licked away
  int cnt = 0;            // contact steps since its last stage, 0..9
  std::array<int, kIceStages + 1> spr_stages{};  // stage 0 .. 9
  int spr_stick = tc::kNoPicture;
  int spr_light = tc::kNoPicture;                // the current highlight, or none
  std::array<int, 6> spr_lights{};               // highlights of stages 0..5 (none where absent)
  tc::Ref<obj_short_17_contr> contr;

  // Loads the pictures of ice cream `num`.
  void load_pictures();
  // One step of tongue contact.
  void lick();
  /// kIceAlarmEnd: hands the end to the controller.
  void on_alarm(int n) override;
  /// The cone, the tinted ice cream, then its highlight.
  void on_draw() override;

  // The highlight ice cream `i` shows at stage `k`: none past its last one.
  static int last_light(int i) { return i == 0 ? 0 : i == 1 ? 4 : 5; }
};

class obj_short_17_tongue : public tc::Touchable {
  TC_KIND(obj_short_17_tongue, tc::Touchable)

 public:
  int press = 0;          // 1 while the child holds the tongue
  double press_y = 0;     // the touch's y at the press
  double dir = 0;         // lean in degrees, positive to the left
  double dist = 0;        // the pull, 0 .. 280 + |dir|
  double y_s = 0;         // extra vertical scale of pulling and aiming
  double cnt = 0;         // retraction factor after a release, 0..1
  std::string anim = "idle2";
  int col = 16777215;     // colour of the ice cream it touched last
  tc::SurfaceId surf = tc::kNoSurface;
  int spr_1 = tc::kNoPicture;  // the picture of the latest draw, also the touch area
  double spr_w = 0, spr_h = 0;
  double t_x = 0, t_y = 0;     // the tip that licks
  tc::Ref<obj_short_17_contr> contr;

  void on_create() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  /// Aims, stretches or retracts, then licks.
  void on_step() override;
  /// Into its surface, then the picture made from it, clipped to the scene square.
  void on_draw() override;
  void on_room_end() override;
  void on_cleanup() override;
  /// The stretched picture as drawn: scaled and turned by the lean.
  bool mt_hit(double px, double py) const override;

  // The surface height that holds the tongue at its longest stretch.
  int surface_height() const;
  // The vertical scale the skeleton is drawn at in the surface.
  double skeleton_yscale() const;
  // Back at rest at once, out of play (the game is over).
  void rest();
  void free_pictures();

 private:
  void control();
  void licking();
  void start_loop(const char* loop, const char* other);
};

class obj_short_17_contr : public ShortController {
  TC_KIND(obj_short_17_contr, ShortController)

 public:
  int spr_bg = tc::kNoPicture;
  std::array<tc::Ref<obj_short_17_ice>, kIceCount> ices;
  tc::Ref<obj_short_17_tongue> tongue;
  tc::Ref<obj_short_17_ice> licked_first;  // the first ice cream licked away decides
  int game_over_done = 0;

  void on_create() override;
  void on_user(int n) override;
  /// The gauge, then the backdrop.
  void on_draw() override;

  void enable_play_objects() override;
  void start_scene() override;
  bool decision_complete() const override { return correct_answ_cnt >= kIceStages; }
  void idle_hint() override;
  int gauge_count() const override { return correct_answ_cnt; }

  // An ice cream has reached stage 9.
  void licked_away(obj_short_17_ice& ice);
  // The first ice cream licked away ends the game (its alarm, five steps later).
  void end_from(obj_short_17_ice& ice);
  obj_short_17_ice* target_ice() const;
  static std::string intro();
  static std::string line();  // the task line, also the hint's
};

}  // namespace game
