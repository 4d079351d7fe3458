#pragma once
// The large answer buttons of the shorts that ask for a yes or no press, and the swatch of
// the target colour one short shows above its scene.
#include "curriculum/short_controller.h"
#include "shell/buttons.h"

namespace game {

class obj_short_choice_btn : public obj_btn {
  TC_KIND(obj_short_choice_btn, obj_btn)

 public:
  tc::Ref<ShortController> par_id;  // the controller; set by the creating short
  int correct = 0;      // 1 the yes button (user event 0), 0 the no button (user event 1)
  int col = 16777215;   // tint of the picture
  int help = 0;         // 1: pulse twice
  int cnt = 0;          // phase of the pulse, 0..3
  int game_finish = 0;  // 1: slide down out of the scene
  double start_y = 0;

  void on_create() override;
  void on_mt_press() override;
  /// The pulse and the slide, after the button base's step.
  void on_step() override;
  /// kBtnAction: tells the controller the answer.
  void on_user(int n) override;
  /// Clipped to the scene square.
  void on_draw() override;
  bool is_answer_button() const override { return true; }
};

// A square of the target colour, 80 units a side, centred on its position.
class obj_short_task : public tc::Instance {
  TC_KIND(obj_short_task, tc::Instance)

 public:
  void on_draw() override;
};

// Sets the soft rectangle clip to a square centred on the scene square's centre, `half_side`
// times g_scale from it each way (the scene square itself by default), with a soft edge
// `border` units wide; reset the shader after drawing.
void clip_to_scene_square(double half_side = kSceneHalf, double border = 1);

}  // namespace game
