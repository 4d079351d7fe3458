#pragma once
// The extra-games room: nine cartridges over a toy console; one dragged into the slot
// fades a play button in. Nothing in the game leads here yet, and the file it reads is
// made only by the menu controller's user event 2.
#include <string>
#include <vector>

#include "shell/buttons.h"
#include "shell/drag.h"

namespace game {

inline constexpr const char* kExtraGamesFile = "extra_games.json";

// The nine game names, "game1" .. "game9".
std::vector<std::string> extra_game_names();

// Writes a fresh "extra_games.json" and reads it back into `extra_map`.
void create_extra_games_file();
// True when the game's count in `extra_map` is 4.
bool extra_game_progress(const std::string& name);
// Adds 1 to the game's count (1 when absent) in the stored file and reads it back.
void extra_progress_change(const std::string& name);
void extra_progress_draw();

// The room's creation code.
void rm_extra_create();

class obj_extra_control : public tc::Instance {
  TC_KIND(obj_extra_control, tc::Instance)

 public:
  int first_press = 0;  // 1 once the child has taken a cartridge
  int bg = tc::kNoPicture;

  /// Sets the scene's centre as a short's controller does, lays out the cartridges, the
  /// console and the play button, and makes the hint hand; the hint comes a second later.
  void on_create() override;
  /// Alarm 0: a drag hint from the first cartridge that may be taken to the console.
  void on_alarm(int n) override;
  void on_draw() override;
};

class obj_extra_cartridg : public obj_drag {
  TC_KIND(obj_extra_cartridg, obj_drag)

 public:
  std::string name;        // its game
  int open = 1;            // 1: may be taken
  int in_dendi = 0;        // 1 while it stands in the console
  int one_is_pressed = 0;  // 1 from its press until it has flown back

  void on_mt_press() override;
  /// Follows the touch, within the visible area and clear of the back button.
  void on_step() override;
  /// Flies into the console's slot when it was let go over a free console, else home.
  void on_mt_global_release() override;
  void on_path_end() override;
};

class obj_extra_dendi : public tc::Instance {
  TC_KIND(obj_extra_dendi, tc::Instance)

 public:
  tc::Ref<obj_extra_cartridg> my_cartridg;  // the inserted cartridge

  void on_create() override;
};

// Fades in while a cartridge is inserted and takes touches only at full opacity.
class obj_extra_play_btn : public obj_btn {
  TC_KIND(obj_extra_play_btn, obj_btn)

 public:
  int vis = 0;

  void on_create() override;
  void on_step() override;
  void on_mt_press() override;
  void on_user(int n) override;
};

// Would open the room; nothing creates it.
class obj_extra_menu_btn : public obj_btn {
  TC_KIND(obj_extra_menu_btn, obj_btn)

 public:
  void on_create() override;
  void on_user(int n) override;
};

}  // namespace game
