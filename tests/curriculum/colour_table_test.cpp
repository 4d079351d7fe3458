/*
 * Checks the lookups on the learning colours: a value's index in the table, the games a colour
 * excludes, the partner colour for game 53 and the list of game room numbers. Light blue has two
 * values that share one index, one exclusion list and one partner. kNoColour gives index -1 and
 * excludes no game.
 */
#include "curriculum/colour_table.h"

#include <set>

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(ColourTable, IndexOfEveryColourAndBothLightBlues) {
  for (int i = 0; i < kColourCount; ++i) {
    EXPECT_EQ(colour_index(kLearningColours[static_cast<size_t>(i)].value), i);
  }
  EXPECT_EQ(colour_index(kLightBlueAlt), kLightBlueIndex);
  EXPECT_EQ(colour_index(kNoColour), -1);
  EXPECT_EQ(colour_index(0), -1);
  EXPECT_TRUE(same_colour(kLightBlue, kLightBlueAlt));
  EXPECT_FALSE(same_colour(kWhite, kNoColour));
}

TEST(ColourTable, ExclusionLists) {
  struct Case {
    int colour;
    std::set<int> games;
  };
  const Case cases[] = {
      {kWhite, {1, 2, 10, 14, 17, 20, 29, 36, 38, 51}},
      {kBlack, {1, 2, 3, 9, 14, 20, 33}},
      {kGrey, {9, 51}},
      {kBrown, {3}},
      {kYellow, {19}},
      {kLightBlue, {17, 29, 51}},
      {kLightBlueAlt, {17, 29, 51}},
      {kGreen, {4, 13}},
      {kBlue, {}},
      {kRed, {}},
      {kOrange, {}},
      {kPink, {}},
      {kPurple, {}},
      {kNoColour, {}},
  };
  for (const auto& c : cases) {
    // Running through the numbers from 0 to 58 makes a game wrongly excluded fail just as one left
    // out does.
    for (int game = 0; game <= 58; ++game) {
      EXPECT_EQ(is_excluded(c.colour, game), c.games.count(game) == 1)
          << "colour " << c.colour << " game " << game;
    }
  }
}

TEST(ColourTable, PartnerOfGame53) {
  struct Case {
    int target;
    std::set<int> partners;
  };
  const Case cases[] = {
      {kBlue, {kGreen}},          {kRed, {kBlue}},
      {kGreen, {kPink}},          {kOrange, {kLightBlue}},
      {kYellow, {kLightBlue}},    {kGrey, {kOrange}},
      {kPink, {kRed, kBlue}},     {kPurple, {kGreen, kWhite}},
      {kWhite, {kRed}},           {kBrown, {kBlue, kPurple}},
      {kLightBlue, {kBrown}},     {kLightBlueAlt, {kBrown}},
      {kBlack, {kWhite}},
  };
  tc::Random rng(7);
  for (const auto& c : cases) {
    std::set<int> seen;
    // The sets have to match exactly, so there are enough draws for a colour with two partners to
    // yield both; the fixed seed makes them repeatable.
    for (int i = 0; i < 200; ++i) seen.insert(get_second_col(c.target, rng));
    EXPECT_EQ(seen, c.partners) << "target " << c.target;
  }
}

TEST(ColourTable, RoomNumbersHoldFortyGamesWith58Twice) {
  auto numbers = room_numbers();
  ASSERT_EQ(numbers.size(), 40u);
  EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 58), 2);
  // 58 fills two of the 40 places, so 39 distinct numbers remain.
  EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 39u);
  EXPECT_EQ(numbers.front(), 8);
  EXPECT_EQ(numbers[1], 41);
  EXPECT_EQ(numbers.back(), 45);
}

}  // namespace
}  // namespace game
