#pragma once
// The menu room: the home screen between games. Every visit reads the progress record back,
// chooses the next game and its colour, and lays out the rainbow, the sheep, the play button
// and the two corner buttons of the parents' area.
#include <string>
#include <string_view>
#include <vector>

#include "curriculum/progress_file.h"
#include "game/rooms.h"
#include "kit/touchable.h"
#include "shell/buttons.h"

namespace game {

// The menu's creation code: fits the view, then either takes the age-gate detour (at most
// once a run) or creates the controller.
void rm_menu_create();

// The progress record as the game keeps it: in the protected save folder, with every game
// number that has a room in the game's plan allowed in its lists.
class GameProgressFile {
 public:
  GameProgressFile();
  const ProgressFile& file() const { return file_; }

 private:
  ProtectedMapStore store_;
  ProgressFile file_;
};

class obj_menu_control : public tc::Instance, public tc::BackKeyListener {
  TC_KIND(obj_menu_control, tc::Instance)

 public:
  int short_num = -1;                                // the chosen game; -1 until the choice ran
  std::vector<std::string_view> shorts_name_colors;  // colour names in table order
  std::vector<int> room_numbers;                     // the menu's game list
  std::string hello;                                 // the greeting the services object chose

  /// Reads the record, refills the queue, then chooses and lays out (user event 1).
  void on_create() override;
  /// 0 creates the progress record, 1 chooses and lays out, 2 creates the extra-games file.
  void on_user(int n) override;
  /// Offers to quit, unless a button is mid-press or a dialog is open.
  void on_back_key() override;
};

class obj_menu_play : public obj_btn {
  TC_KIND(obj_menu_play, obj_btn)

 public:
  int rm_short = rm_menu;  // where the play button leads

  void on_create() override;
  /// Keeps its height on the room's centre line.
  void on_step() override;
  /// kBtnAction: to the chosen game, moving the first-play state on.
  void on_user(int n) override;
};

// The room of a game by its name, "rm_short_" and the number, if the game has one.
int short_room_by_number(int n);

}  // namespace game
