#pragma once
// Short 42, marshmallow and seal: four chutes carry marshmallows of mixed colours towards a
// seal holding a stick. Four buttons put the seal under one chute's end; a marshmallow of the
// target colour landing on the stick's tip is skewered, another colour bounces away. Four on
// the stick end the game; misses and bounces cost nothing.
#include <array>
#include <string>
#include <vector>

#include "curriculum/short_controller.h"
#include "shell/buttons.h"

namespace game {

class obj_short_42_contr;
class obj_short_42_mrmelo;

inline constexpr int kSealDepth = -100;
inline constexpr int kMrmeloDepth = -101;
inline constexpr int kChuteFrontDepth = -102;
inline constexpr int kMrmeloBouncedDepth = -103;
inline constexpr int kSealBtnDepth = -104;
inline constexpr int kSealPositions = 4;
inline constexpr int kMrmeloGoal = 4;         // on the stick to win
inline constexpr double kMrmeloScale = 0.35;  // times g_scale
inline constexpr double kSpawnSeconds = 1.6;
inline constexpr double kFirstSpawnSeconds = 0.9;
inline constexpr double kSealUpper = 100;     // the upper positions' lift, room units, unscaled
inline constexpr double kTipReach = 5;        // a catch, room units, unscaled
// Where each side's chutes end, room units and unscaled.
inline constexpr double kLeftChuteEnd = 118, kRightChuteEnd = 454;
// The controller's spawning timer.
inline constexpr int kAlarmSpawn = 0;

// Position k (1 to 4): chute top, button place (from the scene centre, times g_scale).
struct SealPlace {
  double chute_x, chute_y, btn_x, btn_y;
};
inline constexpr std::array<SealPlace, kSealPositions> kSealPlaces{{
    {-320, -25, -250, 270},    // 1 lower left
    {-320, -150, -250, 145},   // 2 upper left
    {320, -150, 250, 145},     // 3 upper right
    {320, -27.5, 250, 270},    // 4 lower right
}};
inline bool left_position(int v) { return v == 1 || v == 2; }
inline bool upper_position(int v) { return v == 2 || v == 3; }

class obj_short_42_seal : public tc::Instance {
  TC_KIND(obj_short_42_seal, tc::Instance)

 public:
  int last_ver = 1;
  int prev_ver = 1;
  double x1 = 0, x2 = 0;  // the stick's lower end and tip from x
  double start_y = 0;
  std::vector<tc::Ref<obj_short_42_mrmelo>> my_zefir;
  double zefir_y = 0;

  void on_create() override;
  /// The picture, the stick with its tip, and its box.
  void on_draw() override;

  // The seal goes to position v; false when it was there already.
  bool press(int v);
  double tip_x() const { return x + x2; }
  double tip_y() const;
  double drawn_width() const;
};

class obj_short_42_mrmelo : public tc::Instance {
  TC_KIND(obj_short_42_mrmelo, tc::Instance)

 public:
  int ver = 1;  // its chute
  int col = 16777215;
  int fall = 0, to_palka = 0, on_palka = 0, otskok = 0;
  double fall_xs = kLeftChuteEnd;
  double palka_y = 0;
  double rest_y = 0;   // on the stick in a lower position; its creation y until it rests
  int bounce_next = 0;  // 1: bounces in the next frame
  int spr_shd = tc::kNoPicture;

  void on_create() override;
  /// Its movement, before the built-in motion; the catch test while it falls.
  void on_step() override;
  /// Clipped to the scene square: tinted, then its shading.
  void on_draw() override;

  bool is_target() const;
  double drawn_height() const;
  // Faces the side of position v, as on the stick.
  void face(int v);
  bool free_in_chute() const { return on_palka == 0 && to_palka == 0 && fall == 0 && otskok == 0; }
  // The distance from a point to the way it came since the last frame's step.
  double distance_to_path(double px, double py) const;

 private:
  void catch_test();
  double step_x_ = 0, step_y_ = 0;  // where it stood at the last frame's step
};

class obj_short_42_zeloba_front : public tc::Instance {
  TC_KIND(obj_short_42_zeloba_front, tc::Instance)

 public:
  void on_create() override;
  void on_draw() override;
};

class obj_short_42_btn : public obj_btn {
  TC_KIND(obj_short_42_btn, obj_btn)

 public:
  int ver = 1;

  void on_create() override;
  // Takes its picture (after `ver` is set).
  void take_picture();
  /// Ignored while the seal's buttons are out of play, whatever unlocked them.
  void on_mt_press() override;
  void on_step() override;
  /// kBtnAction: the seal moves.
  void on_user(int n) override;
};

class obj_short_42_contr : public ShortController {
  TC_KIND(obj_short_42_contr, ShortController)

 public:
  int col_i = 0;
  int spr_bg = tc::kNoPicture;
  int spr_zeloba = tc::kNoPicture;
  int buttons_live = 0;  // 1 from the task start until the fourth catch
  tc::Ref<obj_short_42_seal> seal;
  std::array<tc::Ref<obj_short_42_btn>, kSealPositions> btns;

  void on_create() override;
  void on_alarm(int n) override;
  void on_draw() override;
  void idle_hint() override;
  bool decision_complete() const override { return cnt >= kMrmeloGoal; }

  // A new marshmallow at chute v's top in the next colour of the list.
  obj_short_42_mrmelo* spawn(int v);
  // A position button's action.
  void seal_move(int v);
  // The fourth catch: the game is decided.
  void set_buttons_live(bool on);
  static std::string line();
};

}  // namespace game
