#include "curriculum/learning.h"

#include <algorithm>

#include "curriculum/colour_table.h"
#include "game/rooms.h"
#include "platform/runtime/real.h"

namespace game {

double learned_progress(double progress, double score, double weight) {
  // A score summed from fractions of the weight can land a hair above 0 for a game that
  // earned nothing; that still counts as a failed game.
  double p = tc::approx_gt(score, 0) ? progress + (1 - progress) * 0.25 * score
                                     : progress - progress * 0.25 * (2 - weight);
  return std::clamp(p, 0.0, 1.0);
}

void upd_learning_progress(CurriculumGlobals& g, int room, double score, double weight,
                           int partner) {
  for (auto& e : g.shorts_map.colors) {
    if (e.col == g.short_color) {
      e.col_learn_prog = learned_progress(e.col_learn_prog, score, weight);
      e.col_reminder_cnt = 0;
      e.col_not_show = 0;
    } else {
      ++e.col_reminder_cnt;
    }
    if (room == rm_short(kTwoColourGame) && e.col == partner) {
      e.col_learn_prog = learned_progress(e.col_learn_prog, score, weight);
    }
  }
}

namespace {
struct Copies {
  int first;
  int later;
};
Copies copies_in(int room) {
  switch (short_of_room(room)) {
    case 4: return {3, 4};
    case 9: return {5, 4};
    case 19: return {2, 2};
    case 22: return {4, 1};
    case 51: return {3, 3};
    default: return {1, 1};
  }
}
}  // namespace

std::vector<int> create_colors_list(const CurriculumGlobals& g, int room, tc::Random& rng,
                                    int other_count, int target_count,
                                    const std::vector<int>& excluded) {
  std::vector<int> pool = g.shorts_all_colors;
  rng.shuffle(pool);
  const Copies copies = copies_in(room);
  std::vector<int> list;
  bool first = true;
  for (int c : pool) {
    if (static_cast<int>(list.size()) >= other_count) break;
    // Both light blues are one colour to the child: the other shade is no wrong answer.
    if (same_colour(c, g.short_color)) continue;
    if (std::any_of(excluded.begin(), excluded.end(), [&](int x) { return same_colour(c, x); })) {
      continue;
    }
    list.insert(list.end(), static_cast<size_t>(first ? copies.first : copies.later), c);
    first = false;
  }
  if (target_count > 0) list.insert(list.end(), static_cast<size_t>(target_count), g.short_color);
  rng.shuffle(list);
  return list;
}

}  // namespace game
