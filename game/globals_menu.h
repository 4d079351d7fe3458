#pragma once
// Globals of the menu part of the game; one field per global, named as the game knows it.
#include <nlohmann/json.hpp>

namespace game {

struct MenuGlobals {
  int shorts_game_end = 0;     // 1: a finished short shows its end panel (set by every menu visit)
  int first_game_counter = 0;  // shorts finished in the first play since the last menu visit
  // "extra_games.json" in memory; null until the menu controller's user event 2 creates it.
  nlohmann::ordered_json extra_map;
};

}  // namespace game
