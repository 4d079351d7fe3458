#pragma once
// What a game gives and takes from the curriculum: its colours at the start, its score's
// effect on learning progress at the end.
#include <vector>

#include "game/globals_curriculum.h"
#include "platform/runtime/random.h"

namespace game {

// Moves the target colour's progress by the game's score (`f_koef`) and weight (`koef`) and
// advances every other colour's reminder count. In game 53's room the partner colour's
// progress moves by the same rule. Nothing is saved.
void upd_learning_progress(CurriculumGlobals& g, int room, double score, double weight,
                           int partner = kNoColour);

// The progress a colour at `progress` reaches after a game with this score and weight.
double learned_progress(double progress, double score, double weight);

// A shuffled list of `other_count` colours that are neither the target nor `excluded`
// (counting the extra copies some rooms add), then `target_count` copies of the target.
// The caller owns the list.
std::vector<int> create_colors_list(const CurriculumGlobals& g, int room, tc::Random& rng,
                                    int other_count, int target_count,
                                    const std::vector<int>& excluded = {});

}  // namespace game
