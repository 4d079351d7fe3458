#pragma once
// The types of the progress record, which the globals hold in memory. Reading, writing and
// changing the record is the curriculum's (curriculum/shorts_map.h).
#include <array>
#include <string>
#include <vector>

#include "game/colours.h"

namespace game {

// One colour entry; stored as the five-value list [col, col_name, col_learn_prog,
// col_reminder_cnt, col_not_show].
struct ColourEntry {
  int col = kNoColour;
  std::string col_name;
  double col_learn_prog = 0;  // 0..1
  int col_reminder_cnt = 1;   // games finished since this colour was last the target
  int col_not_show = 1;       // 1 until the colour was the target of a finished game
  bool operator==(const ColourEntry&) const = default;
};

struct ShortsMap {
  std::array<ColourEntry, kColourCount> colors;
  std::vector<int> mini_games_list;        // the rotation, in the order of its last shuffle
  std::vector<int> mini_games_list_shuff;  // this cycle's games still to play; next is last
  int all_colors_see = 0;
  int short_41_color_ind = 0;
  int short_41_comet_cnt = 0;
  bool operator==(const ShortsMap&) const = default;
};

}  // namespace game
