#pragma once
// Short 37, vinaigrette: six food characters stand in a row above a salad bowl, each in its
// own colour, one in the target colour that a square above the scene shows. The child taps
// one: it walks to the bowl and jumps, in with a dance when its colour is the target,
// bouncing off the rim otherwise. That one tap decides the game.
#include <array>
#include <string>

#include "curriculum/short_controller.h"
#include "kit/touchable.h"

namespace game {

inline constexpr int kFoodCount = 6;
inline constexpr double kSaladWeight = 0.7;
inline constexpr double kFoodLeftX = -215;  // the reference x of the regions, times g_scale
inline constexpr double kFoodRowY = -190;   // the regions' middle and the hint's y, times g_scale
inline constexpr double kFoodRowHalf = 70;  // the regions' half height, times g_scale
inline constexpr int kSaladHintSeconds = 12;
inline constexpr int kSaladNoColour = 16777215;

struct Food {
  const char* name;
  int track;
  const char* slot_prefix;  // the slots tinted with its colour
  int list_entry;           // its entry of colors_list
  double left, right;       // its tap region, from kFoodLeftX, times g_scale
  double hint;              // its hint point, from kFoodLeftX, times g_scale
};

// In this order the regions are tested, so a press on a shared edge takes the left food.
inline constexpr std::array<Food, kFoodCount> kFoods{{
    {"apple", 0, "slot2", 1, -50, 50, 0},
    {"bread", 1, "slot4", 3, 50, 145, 100},
    {"lemon", 2, "slot3", 2, 145, 230, 190},
    {"pepper", 3, "slot5", 4, 230, 315, 270},
    {"potato", 4, "slot6", 5, 315, 400, 360},
    {"tomato", 5, "slot1", 0, 400, 500, 450},
}};

// The food a press at (px, py) means: its index in kFoods, or -1 outside every region.
int food_at(double px, double py);

class obj_short_37_chopper : public tc::Touchable {
  TC_KIND(obj_short_37_chopper, tc::Touchable)

 public:
  int col_1 = kSaladNoColour, col_2 = kSaladNoColour, col_3 = kSaladNoColour;
  int col_4 = kSaladNoColour, col_5 = kSaladNoColour, col_6 = kSaladNoColour;
  int col = kSaladNoColour;  // the tapped food's colour
  int done = 0;              // 1 once a food was tapped
  std::string action_name = "apple";
  int track_num = 0;

  void on_create() override;
  void on_mt_press() override;
  /// The tapped food's walk, jump and dance, each led on at its last frame.
  void on_step() override;
  /// Clipped to the scene square.
  void on_draw() override;
  /// The whole scene square: which food is meant is decided by the press point.
  tc::HitRect mt_bbox() const override;

  // The colour field of food i (kFoods order).
  int& colour_of(int i);
  int colour_of(int i) const;
};

class obj_short_37_contr : public ShortController {
  TC_KIND(obj_short_37_contr, ShortController)

 public:
  tc::Ref<obj_short_37_chopper> chopper;

  void on_create() override;
  void enable_play_objects() override;
  bool decision_complete() const override;
  void idle_hint() override;

  static std::string line();  // the hint's line
};

}  // namespace game
