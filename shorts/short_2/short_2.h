#pragma once
// Short 2, the colour potion: eight bottles above a cauldron on a fire, four of them in the
// target colour. Every bottle dragged into the cauldron tints the liquid; one of another
// colour makes it explode and costs a quarter of the weight. The fourth target bottle sends
// up a firework and ends the game. The bellows and the magic ball are toys that never count.
#include <memory>
#include <string>

#include "curriculum/short_controller.h"
#include "kit/touchable.h"
#include "platform/motion/particles.h"
#include "shell/drag.h"

namespace game {

class obj_short_2_contr;

inline constexpr int kBottleCount = 8;
inline constexpr int kTargetBottles = 4;
inline constexpr double kPotionWeight = 1.3;
inline constexpr int kBottleDepth = -4;
inline constexpr int kHeldBottleDepth = -10;
inline constexpr double kZoneHalfWidth = 120;  // room units, not scaled
inline constexpr double kZoneDepth = 240;
inline constexpr double kHomeSnap = 10;         // a release this near home needs no flight
inline constexpr double kFlyInSpeed = 14;
inline constexpr int kTintBackFrames = 40;

inline constexpr const char* snd_short_2_fire1 = "snd_short_2_fire1";
inline constexpr const char* snd_short_2_fire2 = "snd_short_2_fire2";
inline constexpr const char* snd_short_2_fire3 = "snd_short_2_fire3";
inline constexpr const char* snd_short_2_bellows = "snd_short_2_bellows";
inline constexpr const char* snd_short_2_magic_ball = "snd_short_2_magic_ball";
inline constexpr const char* snd_short_2_reaction = "snd_short_2_reaction";
inline constexpr const char* snd_short_2_firework = "snd_short_2_firework";
inline constexpr const char* snd_short_2_explosion = "snd_short_2_explosion";

class obj_short_2_item : public obj_drag {
  TC_KIND(obj_short_2_item, obj_drag)

 public:
  int col = 16777215;
  int done = 0;                     // 1 once dropped in the cauldron zone
  double start_xx = 0, start_yy = 0;  // its home: where it was picked up
  double targ_xx = 0, targ_yy = 0;    // the cauldron mouth

  void on_create() override;
  void on_mt_press() override;
  void on_mt_global_release() override;
  void on_path_end() override;
  void on_draw() override;

  bool is_target() const;
  bool flying() const;
  // Its own picture, with the touch box of the glass alone.
  void take_picture(int number);
};

class obj_short_2_boiler : public tc::Instance {
  TC_KIND(obj_short_2_boiler, tc::Instance)

 public:
  int correct = 0;  // the last bottle that reached the mouth had the target colour
  int spr_wood = tc::kNoPicture;

  void on_create() override;
  /// 0: the liquid takes the target colour again after an explosion.
  void on_alarm(int n) override;
  void on_animation_end(int track, const std::string& animation) override;
  void on_draw() override;

  void tint(int colour);
  // A bottle reached the mouth.
  void take(const obj_short_2_item& bottle);
};

class obj_short_2_fire : public tc::Instance {
  TC_KIND(obj_short_2_fire, tc::Instance)

 public:
  std::string next_anim = "idle_small_fire";

  void on_create() override;
  void on_animation_end(int track, const std::string& animation) override;
};

class obj_short_2_bellows : public tc::Touchable {
  TC_KIND(obj_short_2_bellows, tc::Touchable)

 public:
  int press = 0;  // 1 while "action" plays

  void on_create() override;
  void on_mt_press() override;
  void on_animation_end(int track, const std::string& animation) override;
  tc::HitRect mt_bbox() const override;
};

class obj_short_2_magic_ball : public tc::Touchable {
  TC_KIND(obj_short_2_magic_ball, tc::Touchable)

 public:
  std::unique_ptr<tc::ParticleSystem> sparkles;
  tc::ParticleType kinds[3];  // kinds 1, 2 and 3

  void on_create() override;
  void on_mt_press() override;
  void on_cleanup() override;
};

class obj_short_2_contr : public ShortController {
  TC_KIND(obj_short_2_contr, ShortController)

 public:
  int spr_bg = tc::kNoPicture;
  tc::Ref<obj_short_2_item> bottles[kBottleCount];
  tc::Ref<obj_short_2_boiler> boiler;
  tc::Ref<obj_short_2_fire> fire;
  tc::Ref<obj_short_2_bellows> bellows;
  tc::Ref<obj_short_2_magic_ball> magic_ball;
  int bottles_locked = 1;  // 1 while the bottles are held out of play

  void on_create() override;
  void on_draw() override;
  void on_user(int n) override;

  void enable_play_objects() override;
  void start_scene() override;
  bool decision_complete() const override { return correct_answ_cnt >= kTargetBottles; }
  bool task_line_skipped_when_complete() const override { return true; }
  void idle_hint() override;
  void before_game_over() override { set_bottles_touchable(false); }
  int gauge_count() const override { return correct_answ_cnt; }

  // Every bottle at home; a bottle in flight takes touches again only when it lands.
  void set_bottles_touchable(bool on);
  bool any_bottle_held() const;
  // A bottle reached the mouth: it is counted and scored.
  void count_bottle(const obj_short_2_item& bottle);

  static std::string line();
};

obj_short_2_contr* short_2_controller();

}  // namespace game
