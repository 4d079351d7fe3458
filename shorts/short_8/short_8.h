#pragma once
// Short 8, the colour introduction: a dog in a colour the child has never been shown says
// its line in a close-up, the intro line names the colour, and two presses of the one answer
// button (a bark, then the finale) end the game. It cannot be lost.
#include "curriculum/short_controller.h"
#include "platform/runtime/ref.h"

namespace game {

class obj_short_8_dog;
class obj_short_choice_btn;

inline constexpr const char* kShort8ButtonPicture = "shorts/short_8/1.png";
// The answer button's touch area in the picture's pixels from its top-left corner: a
// 640-pixel square whose bottom is the picture's, so it reaches up over the dog.
inline constexpr double kShort8TouchLeft = -5, kShort8TouchTop = -500;
inline constexpr double kShort8TouchRight = 635, kShort8TouchBottom = 140;
// Presses that end the game.
inline constexpr int kShort8Answers = 2;

class obj_short_8_contr : public ShortController {
  TC_KIND(obj_short_8_contr, ShortController)

 public:
  tc::Ref<obj_short_8_dog> dog;
  tc::Ref<obj_short_choice_btn> button;
  int intro_pending = 0;  // 1 while the intro line waits for the dog's line to end

  void on_create() override;
  /// kAlarmIntro (its line waits for the dog's); the rest as every controller.
  void on_alarm(int n) override;
  /// Starts a waiting intro line once the dog's line is over.
  void on_step() override;
  /// kUserAnswerYes, kUserAnswerNo; the rest as every controller.
  void on_user(int n) override;

  void enable_play_objects() override;
  void start_scene() override;
  bool decision_complete() const override { return cnt >= kShort8Answers; }
  void idle_hint() override;
  bool choice_press_allowed(const obj_short_choice_btn& b) const override;
  void choice_pressed(obj_short_choice_btn& b) override;
  /// The dog stops talking with the hand's line.
  void hand_line_ended() override;

  // The scene square's centre, as the controller set it.
  static double scene_x();
  static double scene_y();
};

}  // namespace game
