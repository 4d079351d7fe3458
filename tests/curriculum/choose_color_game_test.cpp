/*
 * Checks how choose_color_game picks the next mini game and its colour from the globals, the room
 * being left and a seeded random generator. A case fills a fresh shorts map, marks colours as
 * shown, may force a colour or set the queue, then chooses and reads the result back from the
 * globals. Games are taken from the back of the queue, so a value pushed last is the next
 * candidate. A shown colour goes straight to the queue, while an unshown one leads to game 8 or is
 * replaced.
 */
#include "curriculum/choose_color_game.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
#include "game/rooms.h"
#include "platform/runtime/log.h"
#include "platform/runtime/real.h"
#include "tests/curriculum/memory_map_store.h"

namespace game {
namespace {

using test::MemoryMapStore;

class ChoiceTest : public ::testing::Test {
 protected:
  ChoiceTest() { g.shorts_map = fresh_shorts_map(); }
  // room is the one being left: from the menu the colour may be rolled, while leaving game 8 or 41
  // keeps it.
  int choose(int room = rm_menu) { return choose_color_game(g, room, file, rng); }
  void show(std::initializer_list<size_t> indices) {
    for (size_t i : indices) g.shorts_map.colors[i].col_not_show = 0;
  }
  void show_all() {
    for (auto& e : g.shorts_map.colors) e.col_not_show = 0;
  }
  // Puts a fixed colour in place of the roll. The colour has to be in the table, since an index of
  // -1 cast to size_t would read far outside it. The flag stays set until g is replaced.
  void force_colour(int colour) {
    g.shorts_debug = 1;
    g.short_color = colour;
    g.short_color_name = std::string(kLearningColours[static_cast<size_t>(colour_index(colour))].name);
  }
  std::vector<int>& queue() { return g.shorts_map.mini_games_list_shuff; }

  CurriculumGlobals g;
  MemoryMapStore store;
  ProgressFile file{store, short_has_room};
  tc::Random rng{5};
};

// Each seed stands for a new install, so g is replaced whole and its map filled again. Three equal
// weights over 300 seeds make about 100 picks per colour, and the bound of 70 leaves room for
// chance.
TEST_F(ChoiceTest, FirstChoiceOfAFreshInstallIsGame8WithBlueRedOrGreen) {
  std::map<int, int> colours;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    g = CurriculumGlobals{};
    g.shorts_map = fresh_shorts_map();
    rng.seed(seed);
    ASSERT_EQ(choose(), 8);
    ++colours[g.short_color];
    EXPECT_EQ(g.short_game_num, 8);
    EXPECT_EQ(g.cnt_after_rm_short_8, 0);
    EXPECT_EQ(g.short_second_color, kNoColour);
    EXPECT_EQ(queue(), fresh_rotation());  // the 8 went in and out again
    EXPECT_EQ(g.col_pool, (std::vector<double>{2, 2, 2}));
  }
  EXPECT_EQ(colours.size(), 3u);
  for (int c : {kBlue, kRed, kGreen}) EXPECT_GT(colours[c], 70) << c;
  EXPECT_EQ(store.saves, 0);
}

// The first games of a fresh install, played through with full scores as a child would.
TEST_F(ChoiceTest, FirstInstallWalkThrough) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    g = CurriculumGlobals{};
    g.shorts_map = fresh_shorts_map();
    rng.seed(seed);
    auto& m = g.shorts_map;

    ASSERT_EQ(choose(), 8);
    const int colour = g.short_color;
    const auto x = static_cast<size_t>(colour_index(colour));
    upd_learning_progress(g, rm_short(8), 1, 1);
    EXPECT_DOUBLE_EQ(m.colors[x].col_learn_prog, 0.25);
    // Ending game 8 puts 41 at the back of the queue, which is why the next choice is 41 in the
    // same colour.
    note_short_8_end(m, g.short_color);

    ASSERT_EQ(choose(rm_short(8)), 41);
    EXPECT_EQ(g.short_color, colour);
    EXPECT_EQ(g.cnt_after_rm_short_8, 0);
    upd_learning_progress(g, rm_short(41), 1, 1);
    note_short_41_end(m);
    EXPECT_EQ(m.all_colors_see, 0);

    ASSERT_EQ(choose(rm_short(41)), 21);
    EXPECT_EQ(g.short_color, colour);
    EXPECT_EQ(g.cnt_after_rm_short_8, 1);
    upd_learning_progress(g, rm_short(21), 0.7, 0.7);
    // The value fits steps of a quarter of the remaining gap times the score: 0.25, then 0.25 +
    // 0.75 * 0.25 = 0.4375, then 0.4375 + 0.5625 * 0.25 * 0.7 = 0.5359375.
    EXPECT_TRUE(tc::approx_eq(m.colors[x].col_learn_prog, 0.5359375));

    // The roll lands on a colour never shown; one game after 8 and 41 is too soon for
    // another 8, so the shown colour stands in.
    ASSERT_EQ(choose(rm_short(21)), 11);
    EXPECT_EQ(g.short_color, colour);
    EXPECT_EQ(g.cnt_after_rm_short_8, 2);
    // The colour just played has weight 0. The other two fit 2 * sqrt(n) at the nth choice: 2 at
    // the first, 4 at the fourth and 2 * sqrt(5) at the fifth.
    for (size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(g.col_pool[i], i == x ? 0 : 4);
    upd_learning_progress(g, rm_short(11), 1, 1);

    ASSERT_EQ(choose(rm_short(11)), 8);
    EXPECT_NE(g.short_color, colour);
    EXPECT_EQ(g.shorts_map.colors[static_cast<size_t>(colour_index(g.short_color))].col_not_show, 1);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(g.col_pool[i], i == x ? 0 : 2 * std::sqrt(5.0), 1e-9);
    }
    // 21 and 11 came off the back, while 8 and 41 were added and taken out again, so 57 is the
    // next entry of the fresh rotation.
    EXPECT_EQ(queue().back(), 57);
  }
  EXPECT_EQ(store.saves, 0);
}

// With all_colors_see at 0, game 41 takes table index 7, purple, and leaves the second colour, the
// weights and the counter alone. With 1 it is an ordinary game: the colour is rolled and the
// counter goes from 1 to 2.
TEST_F(ChoiceTest, FollowUp41TakesTheStoredColourWithoutRoll) {
  struct Case {
    int all_colors_see;
    int expected_colour;  // kNoColour: rolled
    int counter_after;
  };
  const Case cases[] = {{0, kPurple, 1}, {1, kNoColour, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.all_colors_see);
    g = CurriculumGlobals{};
    g.shorts_map = fresh_shorts_map();
    show_all();
    g.shorts_map.all_colors_see = c.all_colors_see;
    g.shorts_map.short_41_color_ind = 7;
    g.cnt_after_rm_short_8 = 1;
    g.short_second_color = kRed;
    queue().push_back(41);
    EXPECT_EQ(choose(), 41);
    EXPECT_EQ(g.short_game_num, 41);
    EXPECT_EQ(queue().back(), 21);
    EXPECT_EQ(g.cnt_after_rm_short_8, c.counter_after);
    if (c.expected_colour != kNoColour) {
      EXPECT_EQ(g.short_color, kPurple);
      EXPECT_EQ(g.short_color_name, "purple");
      EXPECT_EQ(g.short_second_color, kRed);
      EXPECT_TRUE(g.col_pool.empty());
    } else {
      EXPECT_EQ(g.short_second_color, kNoColour);
      EXPECT_EQ(g.col_pool.size(), 3u);
    }
  }
}

// Forced colours go through the new-colour gate as rolled ones do.
TEST_F(ChoiceTest, NewColourGate) {
  struct Case {
    const char* what;
    int forced;
    int counter;
    std::vector<size_t> shown;
    int game;
    std::set<int> colours;
    int counter_after;
  };
  const Case cases[] = {
      {"never shown, too soon: a shown colour", kBlue, 1, {1}, 21, {kRed}, 2},
      {"never shown, too soon: any shown one", kBlue, 0, {1, 6}, 21, {kRed, kPink}, 1},
      {"never shown, too soon, none shown: game 8", kBlue, 0, {}, 8, {kBlue}, 0},
      {"never shown, due: game 8", kGreen, 2, {1}, 8, {kGreen}, 0},
      {"shown: next in line", kRed, 0, {1}, 21, {kRed}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      g = CurriculumGlobals{};
      g.shorts_map = fresh_shorts_map();
      for (size_t i : c.shown) g.shorts_map.colors[i].col_not_show = 0;
      force_colour(c.forced);
      g.cnt_after_rm_short_8 = c.counter;
      rng.seed(seed);
      ASSERT_EQ(choose(), c.game);
      seen.insert(g.short_color);
      EXPECT_EQ(g.short_color_name,
                kLearningColours[static_cast<size_t>(colour_index(g.short_color))].name);
      EXPECT_EQ(g.cnt_after_rm_short_8, c.counter_after);
      // Game 8 is added and taken again, leaving 38 entries; 21 comes out of the rotation itself
      // and leaves 37.
      EXPECT_EQ(queue().size(), c.game == 8 ? 38u : 37u);
    }
    EXPECT_EQ(seen, c.colours);
  }
}

TEST_F(ChoiceTest, LeavingGame8Or41KeepsTheColour) {
  for (int room : {rm_short(8), rm_short(41)}) {
    g.shorts_map = fresh_shorts_map();
    show({9});
    g.short_color = kBrown;
    g.short_color_name = "brown";
    g.cnt_after_rm_short_8 = 1;
    EXPECT_EQ(choose(room), 21);
    EXPECT_EQ(g.short_color, kBrown);
    EXPECT_TRUE(g.col_pool.empty());
  }
}

TEST_F(ChoiceTest, ExclusionWalkTakesTheLastAllowedGame) {
  struct Case {
    int colour;
    std::vector<int> queue;
    int game;
    std::vector<int> left;
  };
  // The walk runs from the back and skips excluded games without removing them. For white, {5, 33,
  // 10} skips 10 and takes 33, leaving {5, 10}. For black it stops at 5 and does not reach the 21
  // further forward.
  const Case cases[] = {
      {kWhite, {5, 33, 10}, 33, {5, 10}},
      {kBlack, {21, 5, 1, 2, 3, 9, 14, 20, 33, 1, 2, 3}, 5, {21, 1, 2, 3, 9, 14, 20, 33, 1, 2, 3}},
      {kGreen, {13, 21, 4}, 21, {13, 4}},
      {kLightBlueAlt, {29, 17}, -1, {}},  // none allowed: see the next test
      {kBlue, {1, 2}, 2, {1}},
  };
  for (const auto& c : cases) {
    if (c.game < 0) continue;
    g.shorts_map = fresh_shorts_map();
    show_all();
    force_colour(c.colour);
    queue() = c.queue;
    EXPECT_EQ(choose(), c.game) << c.colour;
    EXPECT_EQ(queue(), c.left) << c.colour;
  }
  EXPECT_EQ(store.saves, 0);
}

TEST_F(ChoiceTest, ExhaustedQueueStartsASavedShuffledCycleOnce) {
  struct Case {
    int colour;
    std::vector<int> queue;
  };
  const Case cases[] = {{kBlack, {1, 2, 3, 9, 14, 20, 33}}, {kLightBlue, {29, 17}}, {kRed, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    MemoryMapStore s;
    ProgressFile f{s, short_has_room};
    g.shorts_map = fresh_shorts_map();
    show_all();
    force_colour(c.colour);
    queue() = c.queue;

    const int game = choose_color_game(g, rm_menu, f, rng);
    EXPECT_FALSE(is_excluded(c.colour, game));
    EXPECT_EQ(s.saves, 1);
    const auto& m = g.shorts_map;
    EXPECT_EQ(m.mini_games_list.size(), 38u);
    EXPECT_EQ(m.mini_games_list_shuff.size(), 37u);
    EXPECT_NE(m.mini_games_list, fresh_rotation());
    // The saved queue is the rotation's new order and still holds the chosen game.
    auto saved = from_map(*s.files[kShortsMapFile].current, short_has_room).record;
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->mini_games_list_shuff, m.mini_games_list);
    auto without = saved->mini_games_list_shuff;
    // Searching from the end finds the entry the choice took. A reverse iterator's base is one
    // past its element, so the base of the next one is the element to erase.
    auto last = std::find(without.rbegin(), without.rend(), game);
    ASSERT_NE(last, without.rend());
    without.erase(std::next(last).base());
    EXPECT_EQ(without, m.mini_games_list_shuff);
  }
}

TEST_F(ChoiceTest, RotationOfOnlyExcludedGamesStillGivesAGame) {
  // White excludes both 1 and 2, so a new cycle can't satisfy it either. A game is given all the
  // same, and the queue, refilled with two, keeps one.
  g.shorts_map.mini_games_list = {1, 2};
  show_all();
  force_colour(kWhite);
  queue() = {1};
  tc::LogCapture log;
  int game = choose();
  EXPECT_TRUE(game == 1 || game == 2);
  EXPECT_EQ(queue().size(), 1u);
  EXPECT_EQ(log.count("no game of the rotation allows white"), 1);
}

TEST_F(ChoiceTest, Game53GetsAPartnerAShownOneOrBlueOrRed) {
  struct Case {
    int target;
    std::vector<size_t> unshown;
    std::set<std::pair<int, int>> outcomes;  // target, partner
  };
  // When the partner is unshown, the pair becomes blue with green or red with blue, without asking
  // whether those are shown: white with red unshown can still end as red with blue.
  const Case cases[] = {
      {kWhite, {}, {{kWhite, kRed}}},
      {kWhite, {1}, {{kBlue, kGreen}, {kRed, kBlue}}},
      {kPink, {}, {{kPink, kRed}, {kPink, kBlue}}},
      {kLightBlue, {}, {{kLightBlue, kBrown}}},
      {kOrange, {10}, {{kBlue, kGreen}, {kRed, kBlue}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    std::set<std::pair<int, int>> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      g.shorts_map = fresh_shorts_map();
      show_all();
      for (size_t i : c.unshown) g.shorts_map.colors[i].col_not_show = 1;
      force_colour(c.target);
      queue().push_back(53);
      rng.seed(seed);
      ASSERT_EQ(choose(), 53);
      seen.insert({g.short_color, g.short_second_color});
    }
    EXPECT_EQ(seen, c.outcomes);
  }
  queue().push_back(21);
  choose();
  EXPECT_EQ(g.short_second_color, kNoColour);
}

// The sizes fit the learned colours plus three more, up to twelve: four learned give 7, and a
// first entry at 0.69 leaves three learned and gives 6.
TEST_F(ChoiceTest, ColourPool) {
  struct Case {
    const char* what;
    std::vector<double> progress;  // from entry 0; the rest stay 0
    size_t size;
  };
  const Case cases[] = {
      {"fresh", {}, 3},
      {"first four learned", {0.7, 0.7, 0.7, 0.7}, 7},
      {"just short of learned", {0.69, 0.7, 0.7, 0.7}, 6},
      {"all learned", std::vector<double>(12, 1.0), 12},
  };
  for (const auto& c : cases) {
    ShortsMap m = fresh_shorts_map();
    for (size_t i = 0; i < c.progress.size(); ++i) m.colors[i].col_learn_prog = c.progress[i];
    EXPECT_EQ(colour_pool(m).size(), c.size) << c.what;
  }
  // A progress reached by arithmetic counts as learned at 0.7 as well.
  ShortsMap m = fresh_shorts_map();
  m.colors[0].col_learn_prog = 0.1 * 7;
  m.colors[1].col_learn_prog = 1 - 0.3;
  EXPECT_EQ(colour_pool(m).size(), 5u);
}

TEST_F(ChoiceTest, AllWeightsZeroGiveBlue) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    g.shorts_map = fresh_shorts_map();
    show_all();
    // Zero reminder counts make the weights zero, so the roll can't tell the colours apart and
    // ends on entry 0, blue, whatever the seed.
    for (auto& e : g.shorts_map.colors) e.col_reminder_cnt = 0;
    rng.seed(seed);
    choose();
    EXPECT_EQ(g.short_color, kBlue);
  }
}

TEST_F(ChoiceTest, UnmatchedLightBlueUsesEntry0ForTheGate) {
  // Entry 10 now holds the other light blue value, so kLightBlue has no match in the map. The game
  // alone would not show which entry the gate read: an unshown entry 10 would make blue stand in
  // and also give 21. The colour check tells the two apart.
  g.shorts_map.colors[10].col = kLightBlueAlt;
  show({0});
  force_colour(kLightBlue);
  g.cnt_after_rm_short_8 = 0;
  EXPECT_EQ(choose(), 21);  // blue was shown, so no gate
  EXPECT_EQ(g.short_color, kLightBlue);
}

}  // namespace
}  // namespace game

