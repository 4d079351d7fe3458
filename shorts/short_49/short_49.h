#pragma once
// Short 49, mushrooms: fifteen mushrooms grow out of their holes in a meadow, five of them in
// the target colour. Each takes one tap: a target mushroom walks down to the basket in the
// lower right corner, jumps in and is counted; any other sinks back into its hole. Misses
// cost nothing; the fifth mushroom in the basket ends the game.
#include <array>
#include <string>

#include "curriculum/short_controller.h"
#include "shell/buttons.h"
#include "shorts/common/meadow.h"

namespace game {

class obj_short_49_contr;

inline constexpr int kMushroomCount = 15;
inline constexpr int kMushroomTargets = 5;   // in the basket, they end the game
inline constexpr int kMushroomKinds = 3;     // skeletons 50_1 .. 50_3, five mushrooms each
inline constexpr double kMushroomWeight = 0.7;
inline constexpr int kMushroomHintSeconds = 12;
inline constexpr double kMushroomWalkSpeed = 8;  // room units a frame
inline constexpr double kJumpReach = 200;        // room units, not scaled
inline constexpr int kWalkDepthFloor = -1000;    // a walker stays under the basket
inline constexpr int kSunkDepth = -1;
inline constexpr int kBasketDepth = -1001;
inline constexpr double kBasketScale = 0.66;      // times g_scale
inline constexpr double kBasketDx = 180, kBasketDy = 250;  // times g_scale
// The area a target mushroom walks to, round the basket (times g_scale, ends included).
inline constexpr double kWalkLeft = 135, kWalkRight = 230;
inline constexpr double kWalkTop = 240, kWalkBottom = 260;
// The hint hand points up at a mushroom this far (room units) below the scene centre.
inline constexpr double kHintFlipBelow = 50;
inline constexpr double kHintAbove = 20;  // room units over the mushroom's foot

// The mushroom's set-up (user event 0); its action is the button's (kBtnAction).
inline constexpr int kMushroomUserSetUp = 0;

struct MushroomPlace {
  double dx, dy;  // from the scene centre, times g_scale
};

inline constexpr std::array<MushroomPlace, kMushroomCount> coord_mushrooms{{
    {142, -180}, {-67, -182}, {-190, -160}, {30, -116}, {200, -83},
    {-112, -109}, {-232, -41}, {105, -29}, {230, 5}, {-29, -26},
    {-205, 33}, {94, 26}, {210, 130}, {-200, 200}, {-100, 57},
}};

// The two clouds of this meadow: lower in the sky and wrapping later than short 13's.
inline constexpr std::array<MeadowCloud, 2> kMushroomClouds{{
    {"shorts/short_13/cloud_2.png", "spr_short_13_bg_cloud1", -140, -290, 0.175, 450, -270},
    {"shorts/short_13/cloud_1.png", "spr_short_13_bg_cloud2", 110, -270, 0.175, 250, -460},
}};

class obj_short_49_mushroom : public obj_btn {
  TC_KIND(obj_short_49_mushroom, obj_btn)

 public:
  int num = 1;            // its kind, 1 .. 3
  int col = 16777215;     // its colour
  int cur_color = 0;      // 1 in the target colour
  int hitted = 0;         // 1 once tapped; it never takes a second tap
  int hole = 0;           // 1 once it sinks
  int jumped = 0;         // 1 once it has jumped into the basket
  double targ_xx = 0, targ_yy = 0;  // where it walks; 0 until it walks
  tc::Ref<obj_short_49_contr> contr;

  void on_create() override;
  /// kMushroomUserSetUp: its skeleton, tint, depth and scale, hidden in its hole;
  /// kBtnAction: it walks to the basket or sinks.
  void on_user(int n) override;
  void on_mt_press() override;
  void on_animation_end(int track, const std::string& animation) override;
  /// In the basket: counted.
  void on_path_end() override;
  /// A walker jumps near the basket and comes forward with its y.
  void on_end_step() override;
  /// Clipped to the scene square.
  void on_draw() override;
  /// The skeleton's bounds.
  tc::HitRect mt_bbox() const override;

  // Still frozen at the start of its growth: nothing of it shows above the ground.
  bool hidden() const;
  // Set running by the task start.
  void grow() { image_speed = 1; }

 private:
  void walk_to_basket();
};

class obj_short_49_basket : public tc::Instance {
  TC_KIND(obj_short_49_basket, tc::Instance)

 public:
  void on_create() override;
  void on_draw() override;
};

class obj_short_49_contr : public ShortController {
  TC_KIND(obj_short_49_contr, ShortController)

 public:
  std::array<int, kMushroomCount> kinds{};  // the shuffled kind of each place
  std::array<double, 2> cloud_offsets{0, 0};  // cnt1, cnt2: the clouds' drift
  int spr_bg_back = tc::kNoPicture;
  int spr_bg_front = tc::kNoPicture;
  int spr_hole = tc::kNoPicture;
  std::array<int, 2> spr_clouds{tc::kNoPicture, tc::kNoPicture};
  std::array<tc::Ref<obj_short_49_mushroom>, kMushroomCount> mushrooms;
  tc::Ref<obj_short_49_basket> basket;

  void on_create() override;
  /// The gauge, the meadow with its clouds, then the holes in the ground.
  void on_draw() override;

  // The task start: all fifteen grow at once.
  void enable_play_objects() override;
  bool decision_complete() const override { return cnt >= kMushroomTargets; }
  int gauge_count() const override { return cnt < kMushroomTargets ? cnt : kMushroomTargets; }
  void idle_hint() override;
  void before_game_over() override { set_mushrooms_enabled(0); }

  // A target mushroom has reached the basket.
  void mushroom_arrived();
  void set_mushrooms_enabled(int on);
  static std::string line();  // the intro line, also the hint's
};

}  // namespace game
