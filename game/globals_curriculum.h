#pragma once
// Globals of the curriculum part of the game; one field per global, named as the game knows
// it. The game's `global` inherits these, so they read as `global.short_color`.
#include <optional>
#include <string>
#include <vector>

#include "game/colours.h"
#include "game/progress_record.h"

namespace game {

struct CurriculumGlobals {
  ShortsMap shorts_map;                  // the progress record in memory
  std::vector<int> shorts_all_colors = all_colour_values();
  int short_color = kNoColour;           // the colour the current game teaches
  std::string short_color_name;
  int short_second_color = kNoColour;    // the partner colour of game 53
  int short_game_num = -1;               // the game chosen last
  std::vector<double> col_pool;          // the weights of the last colour roll
  int cnt_after_rm_short_8 = 2;          // games chosen since the last game 8 in this run
  int shorts_debug = 0;                  // 1 while the debug room forces the colour
  int is_game_restart = 0;               // 1 while a game is replayed by its restart button
  std::optional<int> short_41_comet_cnt;  // copied from the record once per run
  std::string scene;                     // the colouring scene on show; nothing sets it
};

}  // namespace game
