#pragma once
// The buttons every short's room has: back (top left, from the start), repeat-task (top
// right, from the task start), and next-game and restart (carried in by the end panel), and
// the room set-up `create_short_btns` that makes them with the controller.
#include <functional>

#include "platform/runtime/kind.h"
#include "shell/buttons.h"

namespace game {

inline constexpr const char* kNextGamePicture = "UI/shorts/btn_next_game.png";
inline constexpr const char* kRestartGamePicture = "UI/shorts/btn_restart_game.png";
inline constexpr const char* kRepeatTaskPicture = "UI/shorts/btn_repeat_task.png";
inline constexpr int kPanelButtonDepth = -1002;
inline constexpr int kCornerButtonDepth = -1;

// Next and restart share their press: ignored until the panel has risen, then it sinks.
class obj_shorts_panel_button : public obj_btn {
  TC_KIND(obj_shorts_panel_button, obj_btn)

 public:
  void on_create() override;
  void on_mt_press() override;
};

class obj_shorts_next_game_btn : public obj_shorts_panel_button {
  TC_KIND(obj_shorts_next_game_btn, obj_shorts_panel_button)

 public:
  void on_create() override;
  /// kBtnAction: closes the canvas towards the next short.
  void on_user(int n) override;
};

class obj_shorts_restart_game_btn : public obj_shorts_panel_button {
  TC_KIND(obj_shorts_restart_game_btn, obj_shorts_panel_button)

 public:
  void on_create() override;
  /// kBtnAction: drops this game's unsaved progress and closes the canvas towards the same room.
  void on_user(int n) override;
};

class obj_shorts_repeat_task_btn : public obj_btn {
  TC_KIND(obj_shorts_repeat_task_btn, obj_btn)

 public:
  const tc::KindInfo* par_id = nullptr;  // the controller's kind
  int intro_fin = 0;  // 1: slide in
  int game_fin = 0;   // 1: slide out

  void on_create() override;
  /// Keeps to the top of the visible area and slides.
  void on_step() override;
  void on_mt_press() override;
  /// kBtnAction: the idle hint at once, when one is due.
  void on_user(int n) override;
};

class obj_short_btn_back : public obj_btn {
  TC_KIND(obj_short_btn_back, obj_btn)

 public:
  const tc::KindInfo* contr_id = nullptr;  // the controller's kind; none in rooms without one

  void on_create() override;
  void on_step() override;
  /// kBtnAction: to the menu, saving first when the game was finished.
  void on_user(int n) override;
  void on_back_key() override;
};

// Copies of the framework's buttons that a short brings to its own room (short 1): made at
// the same places and depths, with the same links. The short registers their kinds; a null
// one is the framework's own button.
struct ShortButtonCopies {
  const tc::KindInfo* btn_back = nullptr;
  const tc::KindInfo* next_game_btn = nullptr;
  const tc::KindInfo* restart_game_btn = nullptr;
  const tc::KindInfo* repeat_task_btn = nullptr;
};
// Registers the copies for a short's room; all null takes them away again.
void set_button_copies(int short_number, const ShortButtonCopies& copies);

// The room set-up of every short: the controller (its creation runs at once), then the back
// button, the end panel, the next-game and restart buttons and the repeat-task button.
void create_short_btns(int room, const tc::KindInfo& controller);

// What every repeat-task button does, whichever touchable base it stands on: it holds to the
// top edge and slides in once the intro ends (`intro_fin`), out once the game is over
// (`game_fin`); a press waits while a voice line plays or once the game is over; its action
// brings the idle hint forward (when the hand is not showing) and reports the tap.
void repeat_task_slide(tc::Instance& button, int& intro_fin, int game_fin);
bool repeat_task_press_allowed(const tc::KindInfo* controller);
void repeat_task_action(const tc::KindInfo* controller);

// Every repeat-task button of the room built on the button base, copies included, gets `fn`.
void for_each_repeat_task_btn(const std::function<void(obj_btn&)>& fn);
// Every repeat-task button of the room, the copies a short builds on its own touchable base
// included, gets `fn`.
void for_each_repeat_task_touchable(const std::function<void(tc::Touchable&)>& fn);
// Every instance of a registered copy (`which` of each short's copies) that is not itself of
// the framework's kind `framework`, so that it is not visited twice.
void for_each_button_copy(const tc::KindInfo* ShortButtonCopies::*which,
                          const tc::KindInfo& framework,
                          const std::function<void(tc::Touchable&)>& fn);

}  // namespace game
