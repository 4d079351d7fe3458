#pragma once
// Short 9, the pop-it: nineteen bubbles on a board, six in the target colour. Every target
// bubble popped earns a sixth of the weight and fades away; any other bubble pops too, costs
// a sixth and springs back after a second. The sixth target bubble ends the game.
#include "curriculum/short_controller.h"
#include "kit/touchable.h"

namespace game {

class obj_short_9_contr;

inline constexpr int kBubbleCount = 19;
inline constexpr int kTargetBubbles = 6;
inline constexpr double kPopItWeight = 1.3;
inline constexpr int kBubbleDepth = -2;

class obj_short_9_pop_it : public tc::Touchable {
  TC_KIND(obj_short_9_pop_it, tc::Touchable)

 public:
  int col = 16777215;  // the bubble's colour
  int done = 0;        // 1 once it is a popped target bubble
  int hide = 0;        // 1 while a popped target bubble fades out
  int fade_steps = 0;  // frames of fading so far
  tc::Ref<obj_short_9_contr> contr;

  void on_create() override;
  /// Pops the bubble.
  void on_mt_press() override;
  /// 0: a second after the pop, the bubble springs back or starts to fade.
  void on_alarm(int n) override;
  /// The fade of a popped target bubble.
  void on_step() override;
  void on_draw() override;

  bool is_target() const;
};

class obj_short_9_contr : public ShortController {
  TC_KIND(obj_short_9_contr, ShortController)

 public:
  int spr_bg = tc::kNoPicture;  // the board
  tc::Ref<obj_short_9_pop_it> bubbles[kBubbleCount];

  void on_create() override;
  /// The gauge, then the board.
  void on_draw() override;

  void enable_play_objects() override;
  void idle_hint() override;
  void before_game_over() override;
  int gauge_count() const override { return correct_answ_cnt; }

  // The intro line, which is also the hint line.
  static std::string line();
};

}  // namespace game
