#pragma once
// Short 4, the colour farmer: thirteen sheep on a meadow, six in the target colour, and a
// tractor with a trailer. A target sheep dragged onto the trailer is loaded; any other sheep
// costs a sixth of the weight and jumps off again. Sheep can also be moved about the meadow.
// The sixth target sheep sends the tractor off and ends the game.
#include <string>

#include "curriculum/short_controller.h"
#include "shell/drag.h"

namespace game {

inline constexpr int kSheepCount = 13;
inline constexpr int kTargetSheep = 6;
inline constexpr double kFarmerWeight = 1.3;
inline constexpr int kHeldSheepDepth = -20;
inline constexpr int kLoadedSheepDepth = -13;
inline constexpr double kSheepFlySpeed = 35;
inline constexpr double kSheepHomeSnap = 5;

inline constexpr const char* snd_short_4_ambience = "snd_short_4_ambience";
inline constexpr const char* snd_short_4_engine = "snd_short_4_engine";
inline constexpr const char* snd_short_4_pick = "snd_short_4_pick";
inline constexpr const char* snd_short_4_land = "snd_short_4_land";
inline constexpr const char* snd_short_4_jump = "snd_short_4_jump";
inline constexpr const char* snd_short_4_finish = "snd_short_4_finish";

class obj_short_4_sheep : public obj_drag {
  TC_KIND(obj_short_4_sheep, obj_drag)

 public:
  int col = 16777215;
  int num = 0;
  double start_scale = 1;  // resting horizontal scale; its sign is the facing
  double start_xx = 0, start_yy = 0;
  double targ_xx = 0, targ_yy = 0;
  int done = 0;

  void on_create() override;
  /// 0: the sheep starts to animate.
  void on_alarm(int n) override;
  /// The size follows the finger or settles back, then the drag base moves it.
  void on_step() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_path_end() override;
  void on_animation_end(int track, const std::string& animation) override;
  void on_draw() override;
  /// The body of the sheep at its present size, whichever way it faces.
  tc::HitRect mt_bbox() const override;

  bool is_target() const;
  bool flying() const;
  void tint();
};

class obj_short_4_traktor : public tc::Instance {
  TC_KIND(obj_short_4_traktor, tc::Instance)

 public:
  int finish = 0;  // 1 once six target sheep are loaded

  void on_create() override;
  void on_animation_end(int track, const std::string& animation) override;
  void on_draw() override;
};

class obj_short_4_pricep : public tc::Instance {
  TC_KIND(obj_short_4_pricep, tc::Instance)

 public:
  void on_create() override;
  void on_animation_end(int track, const std::string& animation) override;
  void on_draw() override;
  // Shows the n-th loaded sheep (1 to 6) on its own track.
  void show_loaded(int n);
};

class obj_short_4_contr : public ShortController {
  TC_KIND(obj_short_4_contr, ShortController)

 public:
  int spr_back = tc::kNoPicture, spr_front = tc::kNoPicture;
  int spr_cloud1 = tc::kNoPicture, spr_cloud2 = tc::kNoPicture;
  double cnt1 = 0, cnt2 = 0;
  tc::Ref<obj_short_4_sheep> sheep[kSheepCount];
  tc::Ref<obj_short_4_traktor> traktor;
  tc::Ref<obj_short_4_pricep> pricep;

  void on_create() override;
  void on_draw() override;
  void on_user(int n) override;

  void enable_play_objects() override;
  void start_scene() override;
  bool decision_complete() const override { return correct_answ_cnt >= kTargetSheep; }
  void idle_hint() override;
  void before_game_over() override { set_sheep_touchable(false); }
  int gauge_count() const override { return correct_answ_cnt; }

  void set_sheep_touchable(bool on);
  bool any_sheep_held() const;
  // Depths by height for the flock on the meadow; `settling` also takes a new resting size.
  void relayer(obj_short_4_sheep& settling);
  // A sheep reached the loading point.
  void sheep_arrived(obj_short_4_sheep& s);
  // Clouds drift right; each jumps back once past its end.
  void drift_clouds();
};

obj_short_4_contr* short_4_controller();

}  // namespace game
