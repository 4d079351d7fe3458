#pragma once
// The choice of the next game and the colour it teaches.
#include "game/globals_curriculum.h"
#include "curriculum/progress_file.h"
#include "platform/runtime/random.h"

namespace game {

// Takes the next game out of the cycle queue of `g.shorts_map`, sets `short_color`,
// `short_color_name`, `short_second_color`, `short_game_num`, `col_pool` and the run counter,
// and returns the game. `room` is the current room (game/rooms.h); only a queue with no
// game the colour allows is saved, through `file`, as a new cycle.
int choose_color_game(CurriculumGlobals& g, int room, const ProgressFile& file, tc::Random& rng);

// The weights of the colour roll: entries up to and including the third unlearned one.
std::vector<double> colour_pool(const ShortsMap& record);

}  // namespace game
