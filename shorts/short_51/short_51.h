#pragma once
// Short 51, candies: nine wrapped candies lie in a 3 x 3 grid on the table, three of the
// target colour and three of each of two other colours, beside a food of the target colour.
// Each candy takes one tap: a candy of the target colour jumps away, another one shakes and
// stays. The third right candy to vanish ends the game; every tap moves the score by a third
// of the weight, up or down.
#include <array>
#include <string>

#include "curriculum/short_controller.h"
#include "kit/touchable.h"

namespace game {

class obj_short_51_contr;

inline constexpr int kCandyCount = 9;
inline constexpr int kRightCandies = 3;  // right candies that end the game
inline constexpr double kCandyWeight = 1.3;
inline constexpr int kCandyTaskHintSeconds = 10;
inline constexpr int kCandyHintRepeatSeconds = 14;
inline constexpr int kCandyHintAfterTapSeconds = 12;
inline constexpr double kCandyHandAngle = 90;
inline constexpr int kCandyOtherColours = 5;  // taken with their copies: two other colours
inline constexpr int kCandyTargetCopies = 3;

// Grid geometry, times g_scale, from (g_x, g_y).
inline constexpr double kGridLeft = -175, kGridTop = 40;
inline constexpr double kCellWidth = 80, kCellHeight = 70;
inline constexpr double kShapeTwoDrop = 5;  // a candy of shape 2 lies lower
// The touch box in the skeleton's units around its origin.
inline constexpr double kBoxLeft = -40, kBoxTop = -60, kBoxRight = 40, kBoxBottom = 20;

// The candy shape of each cell.
inline constexpr std::array<int, kCandyCount> num_candies{0, 1, 2, 2, 0, 1, 1, 2, 0};

// Where the food picture stands (its bottom middle), times g_scale, from (g_x, g_y).
struct FruitPlace {
  double dx, dy;
};
FruitPlace fruit_place(const std::string& colour_name);

// "candy" + shape + suffix: "_idle", "_action_1" (right), "_action_2" (wrong).
std::string candy_animation(int shape, const char* suffix);

class obj_short_51_candy : public tc::Touchable {
  TC_KIND(obj_short_51_candy, tc::Touchable)

 public:
  int col = 16777215;  // its colour
  int candy_num = -1;  // its shape, 0 to 2
  int done = 0;        // 1 once tapped
  tc::Ref<obj_short_51_contr> contr;

  // Takes its skeleton for cell `cell` (the stand-in when the file already failed to load
  // for an earlier cell), its shape and colour, idling.
  void setup(int cell, int shape, int colour, bool file_lost);

  /// The child taps it: right candies jump away, wrong ones shake; once only.
  void on_mt_press() override;
  void on_animation_end(int track, const std::string& animation) override;
  tc::HitRect mt_bbox() const override;
};

class obj_short_51_contr : public ShortController {
  TC_KIND(obj_short_51_contr, ShortController)

 public:
  int spr_bg = tc::kNoPicture;
  int spr_fruit = tc::kNoPicture;
  double fruit_x = 0, fruit_y = 0;
  std::array<tc::Ref<obj_short_51_candy>, kCandyCount> candies;

  void on_create() override;
  /// The gauge, the backdrop, then the food.
  void on_draw() override;

  void enable_play_objects() override;
  bool decision_complete() const override { return correct_answ_cnt >= kRightCandies; }
  void idle_hint() override;
  int gauge_count() const override { return correct_answ_cnt; }

  // A tapped candy's verdict.
  void candy_tapped(bool right);
  // The first right candy in cell order not yet tapped, or null.
  obj_short_51_candy* hint_candy() const;
};

}  // namespace game
