#pragma once
// The desktop build's developer room: a grid of buttons that start games 0 to 58 with the
// current colour, greying those the colour cannot be played in, and a switch that forces a
// colour for the games that follow. Space opens it from any room.
#include <string>

#include "game/rooms.h"
#include "shell/buttons.h"

namespace game {

inline constexpr int kDebugGames = 59;

// The debug room's creation code.
void rm_sdebug_create();

// The games greyed out for a target colour in the debug room's grid.
bool debug_greyed(int colour, int game);
// The grid's tint of a game's button: played in the rotation, a special case, or none.
int debug_tint(int game);

class obj_debug_shorts : public tc::Instance {
  TC_KIND(obj_debug_shorts, tc::Instance)

 public:
  /// Lays out the grid, the colour switch and the back button.
  void on_create() override;
};

class obj_btn_debug : public obj_btn {
  TC_KIND(obj_btn_debug, obj_btn)

 public:
  int rm = rm_sdebug;  // the room it starts
  int rm_num = -1;     // the game's number

  void on_create() override;
  /// kBtnAction: clears (or, for game 53, sets) the partner colour and starts the game.
  void on_user(int n) override;
  /// The label, the greying of the current colour, and the tint from the next frame.
  void on_draw() override;
};

// Forces the colour of the following games while on, with twelve swatches to choose it.
// Its touches, like the swatches', fall within the gear picture it is drawn with.
class obj_debug_shorts_col : public obj_btn {
  TC_KIND(obj_debug_shorts_col, obj_btn)

 public:
  void on_create() override;
  void on_user(int n) override;
  void on_draw() override;

  void create_swatches();
};

class obj_debug_btn_col : public obj_btn {
  TC_KIND(obj_debug_btn_col, obj_btn)

 public:
  int col = 16777215;
  std::string col_name = "white";
  int choose_col = 0;  // 1 on the swatch of the current colour

  void on_create() override;
  void on_user(int n) override;
  void on_draw() override;
};

// The learning-progress overlay of the last colour roll; nothing creates it.
class obj_debug_prog : public tc::Instance {
  TC_KIND(obj_debug_prog, tc::Instance)

 public:
  void on_draw_gui() override;
};

// Listens for Space for the whole run and, on the desktop build, opens the debug room.
class obj_debug_key : public tc::Instance {
  TC_KIND(obj_debug_key, tc::Instance)

 public:
  void on_create() override;
  void on_key_press(int key) override;
};

}  // namespace game
