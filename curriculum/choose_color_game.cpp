/*
 * Picks the next game and the colour it teaches. A follow-up game waiting at the back of the queue
 * goes first; otherwise a colour is rolled by weight, colours not yet shown are held back for a
 * while, and the nearest game from the back of the queue that the colour allows is taken. When
 * there is none, a new shuffled cycle is saved and used. The colour has to be settled before the
 * game, because the exclusions depend on it.
 */
#include "curriculum/choose_color_game.h"

#include <algorithm>
#include <cmath>

#include "curriculum/colour_table.h"
#include "game/rooms.h"
#include "platform/runtime/log.h"
#include "platform/runtime/real.h"

namespace game {

namespace {

constexpr double kLearned = 0.7;
constexpr int kPoolUnlearned = 3;
// Games chosen since the last game 8 before another new colour may be introduced.
constexpr int kGateGap = 2;

void set_target(CurriculumGlobals& g, size_t index) {
  g.short_color = g.shorts_map.colors[index].col;
  g.short_color_name = g.shorts_map.colors[index].col_name;
}

// Matches the exact value, so a colour the record lacks falls back to entry 0.
size_t entry_of(const ShortsMap& m, int value) {
  for (size_t i = 0; i < m.colors.size(); ++i) {
    if (m.colors[i].col == value) return i;
  }
  return 0;
}

// Walks the running sum until it reaches the drawn number. With weights 1 and 3 and a draw of 2.5,
// the sums are 1 and 4, so index 1 wins. An empty pool gives 0.
size_t roll(const std::vector<double>& pool, tc::Random& rng) {
  double total = 0;
  for (double w : pool) total += w;
  const double drawn = rng.real(total);
  double sum = 0;
  for (size_t i = 0; i < pool.size(); ++i) {
    sum += pool[i];
    if (sum >= drawn) return i;
  }
  return 0;
}

bool allowed(int colour, int game) { return !is_excluded(colour, game); }

// Takes the last game of the queue that `colour` allows; -1 when none does.
int take_allowed(std::vector<int>& queue, int colour) {
  for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
    if (allowed(colour, *it)) {
      int game = *it;
      // std::next(it).base() is the forward iterator to the element `it` stands on. The game is
      // copied first because the erase ends that element. For black, the queue 5, 9, 1 gives 5 and
      // keeps 9, 1.
      queue.erase(std::next(it).base());
      return game;
    }
  }
  return -1;
}

int start_new_cycle(CurriculumGlobals& g, const ProgressFile& file, tc::Random& rng) {
  {
    ShortsMap& m = g.shorts_map;
    if (m.mini_games_list.empty()) {
      tc::debug_log("choose_color_game: the rotation is empty; it starts afresh");
      m.mini_games_list = fresh_rotation();
    }
    // Replaces whatever the old queue still held, which is only games the colour excludes. The
    // rotation itself takes on the shuffled order too.
    m.mini_games_list_shuff = m.mini_games_list;
    rng.shuffle(m.mini_games_list_shuff);
    m.mini_games_list = m.mini_games_list_shuff;
  }
  // The save replaces the record: everything below reads it anew.
  save_shorts_map(g.shorts_map, file);
  auto& queue = g.shorts_map.mini_games_list_shuff;
  int game = take_allowed(queue, g.short_color);
  if (game < 0) {
    // Only a rotation cut down to games this colour cannot show gets here; playing one of
    // them beats having nothing to play.
    tc::debug_log("choose_color_game: no game of the rotation allows " + g.short_color_name);
    game = queue.back();
    queue.pop_back();
  }
  return game;
}

}  // namespace

std::vector<double> colour_pool(const ShortsMap& record) {
  std::vector<double> pool;
  int unlearned = 0;
  for (const auto& e : record.colors) {
    // Low progress and a high reminder count raise the weight: progress 0.2 with count 4 gives 0.8
    // * 2 * 2 = 3.2. Full progress or a count of 0 gives 0.
    pool.push_back((1 - e.col_learn_prog) * std::sqrt(static_cast<double>(e.col_reminder_cnt)) * 2);
    // The test follows the push, so the third unlearned entry is still in the pool. Progress 0.9,
    // 0.2, 0.1, 0.3, 0 yields four weights.
    if (tc::approx_lt(e.col_learn_prog, kLearned) && ++unlearned == kPoolUnlearned) break;
  }
  return pool;
}

int choose_color_game(CurriculumGlobals& g, int room, const ProgressFile& file, tc::Random& rng) {
  ShortsMap& m = g.shorts_map;

  if (m.all_colors_see == 0 && !m.mini_games_list_shuff.empty() &&
      m.mini_games_list_shuff.back() == kFollowUpGame) {
    // The clamp keeps a stored index outside the table from reading past the colours.
    set_target(g, static_cast<size_t>(std::clamp(m.short_41_color_ind, 0, kColourCount - 1)));
    m.mini_games_list_shuff.pop_back();
    g.short_game_num = kFollowUpGame;
    return kFollowUpGame;
  }

  // Leaving a finished game 8 or 41 keeps its colour for the next game.
  if (g.shorts_debug != 1 && room != rm_short(kIntroGame) && room != rm_short(kFollowUpGame)) {
    g.col_pool = colour_pool(m);
    set_target(g, roll(g.col_pool, rng));
  }

  auto& queue = m.mini_games_list_shuff;
  constexpr int kNone = -1;
  const auto next_in_line = [&] { return queue.empty() ? kNone : queue.back(); };
  int game;
  const ColourEntry& target = m.colors[entry_of(m, g.short_color)];
  // With the counter at 0, two rolls of an unseen colour are swapped for a shown one, raising it
  // to 1 and 2; the third brings in game 8 and resets it. Choices of colours already shown count
  // as well.
  if (target.col_not_show == 1 && g.cnt_after_rm_short_8 < kGateGap) {
    std::vector<size_t> shown;
    for (size_t i = 0; i < m.colors.size(); ++i) {
      if (m.colors[i].col_not_show == 0) shown.push_back(i);
    }
    if (!shown.empty()) {
      set_target(g, rng.choice(shown));
      game = next_in_line();
      ++g.cnt_after_rm_short_8;
    } else {
      game = kIntroGame;
      queue.push_back(kIntroGame);
      g.cnt_after_rm_short_8 = 0;
    }
  } else if (target.col_not_show == 1) {
    game = kIntroGame;
    // No colour excludes game 8, so the check below pops this entry again and the queue ends as it
    // was.
    queue.push_back(kIntroGame);
    g.cnt_after_rm_short_8 = 0;
  } else {
    game = next_in_line();
    ++g.cnt_after_rm_short_8;
  }

  if (game != kNone && allowed(g.short_color, game)) {
    queue.pop_back();
  } else {
    game = take_allowed(queue, g.short_color);
    if (game < 0) game = start_new_cycle(g, file, rng);
  }

  g.short_second_color = kNoColour;
  if (game == kTwoColourGame) {
    g.short_second_color = get_second_col(g.short_color, rng);
    // A partner the child has not seen yet moves the target to one of the record's first two
    // colours. No colour excludes game 53, so the game still fits after the switch.
    if (g.shorts_map.colors[entry_of(g.shorts_map, g.short_second_color)].col_not_show == 1) {
      set_target(g, rng.choose<size_t>({0, 1}));
      g.short_second_color = get_second_col(g.short_color, rng);
    }
  }

  g.short_game_num = game;
  return game;
}

}  // namespace game
