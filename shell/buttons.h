#pragma once
// The button base: acts on press. A press plays a click, locks every other button and dips
// the button to 95 % and back over nine frames; its action (kBtnAction) runs at the end.
#include "kit/touchable.h"
#include "platform/runtime/kind.h"

namespace game {

// User event of a button: its action, run at the end of the dip.
inline constexpr int kBtnAction = 15;

class obj_btn : public tc::Touchable, public tc::BackKeyListener {
  TC_KIND(obj_btn, tc::Touchable)

 public:
  static constexpr double kDipDepth = 0.95;  // the dip's smallest scale, of the press's

  double btn_pos = 0;        // press animation: 0 idle, else 0.1 .. 1
  int btn_frozen = 0;        // 1 while the animation runs; presses ignored
  double btn_delta_pos = 0.1;
  double btn_start_x_scale = 0, btn_start_y_scale = 0;  // scale at the press
  double btn_end_x_scale = 0, btn_end_y_scale = 0;      // 95 % of it
  int btn_auto_align = 1;    // re-anchor to the visible area at room start
  int btn_align_type = 0;    // kAlignCorner or kAlignPanel
  int btn_sfx = 1;           // 1 standard click, 2 second click, else silent
  int spr = tc::kNoPicture;  // label picture some descendants draw over themselves
  int btn_step = 0;          // animation steps taken since the press

  void on_mt_press() override;
  /// Runs the dip; the ninth step unlocks every button and runs the action (kBtnAction).
  void on_step() override;
  void on_room_start() override;
  /// Every button, answer buttons included, becomes touchable again.
  void on_destroy() override;
  void on_draw() override;

  // Answer buttons of the shorts are never locked or unlocked by a press; theirs says true.
  virtual bool is_answer_button() const { return false; }
  // The click chosen by btn_sfx, through the sound player.
  void play_click();
  // Starts the dip from the present scale; presses are ignored until it ends.
  void start_dip();
};

// Every button but `except` and the answer buttons gets mt_enable = on.
void set_buttons_enabled(int on, const tc::Instance* except);

// Places a button by its alignment type against the game's visible area (its corner, the
// panel, ...), as each button does at its room's start.
void align_to_visible_area(tc::Instance& button, int align_type);

}  // namespace game
