/*
 * Checks how one game result moves a colour's learned progress, what it does to the other colours'
 * records, and which answer colours a room deals out. The first test calls the formula alone; the
 * fixture tests start from a fresh map and a seeded generator. List tests compare counts over
 * several seeds because the order is random.
 */
#include "curriculum/learning.h"

#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "curriculum/colour_table.h"
#include "curriculum/shorts_map.h"
#include "game/rooms.h"
#include "platform/runtime/real.h"

namespace game {
namespace {

TEST(LearnedProgress, RiseAndFall) {
  struct Case {
    double progress, score, weight, expected;
  };
  // A rise closes a quarter of the gap to 1, scaled by the score: 0.4375 + 0.5625 * 0.25 * 0.7 =
  // 0.5359375. A fall removes a quarter scaled by 2 - weight, so a heavier game costs less: 0.5 *
  // (1 - 0.25 * 0.7) = 0.4125 at weight 1.3.
  const Case cases[] = {
      {0, 1, 1, 0.25},         {0, 1.3, 1.3, 0.325},   {0, 0.7, 0.7, 0.175},
      {0.25, 1, 1, 0.4375},    {0.4375, 0.7, 0.7, 0.5359375},
      {0.5, 0, 0.7, 0.3375},   {0.5, 0, 1.3, 0.4125},  {0.5, 0, 1, 0.375},
      {0.5, -0.6, 1, 0.375},   {0, 0, 1, 0},           {1, 1.3, 1.3, 1},
      {0.5, 1e-12, 1, 0.375},  // a sum of fractions that should have been 0
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(tc::approx_eq(learned_progress(c.progress, c.score, c.weight), c.expected))
        << c.progress << " " << c.score << " " << c.weight;
  }
  // Tells score from weight, which are equal in each rising case above: a score of 0.01 gives
  // about 0.50125, while the weight would give 0.625.
  EXPECT_GT(learned_progress(0.5, 0.01, 1), 0.5);
  EXPECT_LT(learned_progress(0.5, 0.01, 1), 0.51);
}

class LearningTest : public ::testing::Test {
 protected:
  LearningTest() { g.shorts_map = fresh_shorts_map(); }
  CurriculumGlobals g;
  tc::Random rng{9};
};

TEST_F(LearningTest, TargetResetsOthersCountOn) {
  g.short_color = kRed;
  upd_learning_progress(g, rm_short(21), 1, 1);
  upd_learning_progress(g, rm_short(21), 1, 1);
  upd_learning_progress(g, rm_short(21), 0.7, 0.7);
  const auto& c = g.shorts_map.colors;
  EXPECT_TRUE(tc::approx_eq(c[1].col_learn_prog, 0.5359375));
  EXPECT_EQ(c[1].col_reminder_cnt, 0);
  EXPECT_EQ(c[1].col_not_show, 0);
  for (size_t i = 0; i < c.size(); ++i) {
    if (i == 1) continue;
    // A fresh record counts from 1, so three games make 4, while col_not_show stays at 1 however
    // many games pass.
    EXPECT_EQ(c[i].col_reminder_cnt, 4);
    EXPECT_EQ(c[i].col_not_show, 1);
    EXPECT_EQ(c[i].col_learn_prog, 0);
  }
}

TEST_F(LearningTest, PartnerMovesOnlyInGame53AndStaysUnshown) {
  for (int room : {rm_short(53), rm_short(21)}) {
    // The first pass changes the map, so the second room needs its own fresh one.
    g.shorts_map = fresh_shorts_map();
    g.shorts_map.colors[2].col_learn_prog = 0.5;
    g.short_color = kBlue;
    upd_learning_progress(g, room, 0, 1.3, kGreen);
    const auto& green = g.shorts_map.colors[2];
    EXPECT_DOUBLE_EQ(green.col_learn_prog, room == rm_short(53) ? 0.4125 : 0.5);
    EXPECT_EQ(green.col_reminder_cnt, 2);
    EXPECT_EQ(green.col_not_show, 1);
    EXPECT_EQ(g.shorts_map.colors[0].col_reminder_cnt, 0);
  }
}

TEST_F(LearningTest, ColourListsPerRoom) {
  struct Case {
    const char* what;
    int room;
    int other, target;
    std::vector<int> excluded;
    size_t size;
    std::vector<int> other_copies;  // copies of each other colour, largest first
  };
  // Rooms that deal in sets finish the last set, so the list can exceed the request: in game 4, 8
  // others become 3 + 4 + 4 = 11, plus one target makes 12.
  const Case cases[] = {
      {"plain", rm_short(21), 2, 1, {}, 3, {1, 1}},
      {"game 4", rm_short(4), 7, 2, {}, 9, {4, 3}},
      {"game 4, first colour fewer", rm_short(4), 8, 1, {}, 12, {4, 4, 3}},
      {"game 9", rm_short(9), 13, 6, {kGreen, kBlack}, 19, {5, 4, 4}},
      {"game 19", rm_short(19), 3, 1, {}, 5, {2, 2}},
      {"game 22", rm_short(22), 1, 3, {}, 7, {4}},
      {"game 51", rm_short(51), 5, 2, {kWhite}, 8, {3, 3}},
      {"more than there are", rm_short(21), 20, 1, {kBlue, kGreen, kPink, kNoColour}, 9,
       {1, 1, 1, 1, 1, 1, 1, 1}},
      {"no colour excluded by default value", rm_short(21), 11, 0, {kNoColour}, 11,
       std::vector<int>(11, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint64_t seed = 1; seed <= 10; ++seed) {
      rng.seed(seed);
      g.short_color = kRed;
      auto list = create_colors_list(g, c.room, rng, c.other, c.target, c.excluded);
      EXPECT_EQ(list.size(), c.size);
      std::map<int, int> counts;
      for (int v : list) ++counts[v];
      // With a target of 0 this lookup inserts an empty red entry, which the loop below has to
      // skip.
      EXPECT_EQ(counts[kRed], c.target);
      std::vector<int> copies;
      for (auto [v, n] : counts) {
        if (v == kRed) continue;
        EXPECT_NE(colour_index(v), -1);
        EXPECT_EQ(std::count(c.excluded.begin(), c.excluded.end(), v), 0);
        copies.push_back(n);
      }
      // Reverse iterators sort largest first, as the table lists them; which colour gets the odd
      // count may vary.
      std::sort(copies.rbegin(), copies.rend());
      EXPECT_EQ(copies, c.other_copies);
    }
  }
}

TEST_F(LearningTest, ColourListIsShuffledAndWhiteSurvivesTheDefault) {
  std::set<int> first;
  bool white_seen = false;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    rng.seed(seed);
    g.short_color = kRed;
    auto list = create_colors_list(g, rm_short(21), rng, 2, 1);
    first.insert(list.front());
    white_seen |= std::count(list.begin(), list.end(), kWhite) > 0;
  }
  EXPECT_GT(first.size(), 5u);
  EXPECT_TRUE(white_seen);
}

TEST_F(LearningTest, OtherLightBlueShadeIsNoWrongAnswer) {
  g.short_color = kLightBlueAlt;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    rng.seed(seed);
    auto list = create_colors_list(g, rm_short(21), rng, 11, 1);
    // Eleven others plus the target: kLightBlue is dropped although all eleven remaining colours
    // are asked for.
    EXPECT_EQ(list.size(), 12u);
    EXPECT_EQ(std::count(list.begin(), list.end(), kLightBlue), 0);
  }
}

}  // namespace
}  // namespace game
