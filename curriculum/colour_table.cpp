/*
 * Answers questions about the learning colours by plain table lookup: index, equality, excluded
 * games and partner. Values are compared exactly, except that the two light blues share one index
 * and the same rows. Only get_second_col draws random numbers, for the colours with two partners.
 */
#include "curriculum/colour_table.h"

#include <algorithm>
#include <initializer_list>

namespace game {

int colour_index(int value) {
  // Tested before the table search, so that the alternative value gets the same index as the
  // table's light blue.
  if (value == kLightBlueAlt) return kLightBlueIndex;
  for (int i = 0; i < kColourCount; ++i) {
    if (kLearningColours[static_cast<size_t>(i)].value == value) return i;
  }
  return -1;
}

bool same_colour(int a, int b) {
  if (a == b) return true;
  // Both sides are compared with the light blue index and not with each other; otherwise two
  // unknown values, both -1, would count as equal.
  return colour_index(a) == kLightBlueIndex && colour_index(b) == kLightBlueIndex;
}

std::vector<int> room_numbers() { return {kRoomNumbers.begin(), kRoomNumbers.end()}; }

namespace {
bool in(std::initializer_list<int> games, int game) {
  return std::find(games.begin(), games.end(), game) != games.end();
}
}  // namespace

bool is_excluded(int colour, int game) {
  switch (colour) {
    case kWhite: return in({1, 2, 10, 14, 17, 20, 29, 36, 38, 51}, game);
    case kBlack: return in({1, 2, 3, 9, 14, 20, 33}, game);
    case kGrey: return in({9, 51}, game);
    case kBrown: return in({3}, game);
    case kYellow: return in({19}, game);
    case kLightBlue:
    case kLightBlueAlt: return in({17, 29, 51}, game);
    case kGreen: return in({4, 13}, game);
    // A value outside the learning colours excludes nothing.
    default: return false;
  }
}

int get_second_col(int colour, tc::Random& rng) {
  switch (colour) {
    case kBlue: return kGreen;
    case kRed: return kBlue;
    case kGreen: return kPink;
    case kOrange: return kLightBlue;
    case kYellow: return kLightBlue;
    case kGrey: return kOrange;
    case kPink: return rng.choose({kRed, kBlue});
    case kPurple: return rng.choose({kGreen, kWhite});
    case kWhite: return kRed;
    case kBrown: return rng.choose({kBlue, kPurple});
    case kLightBlue:
    case kLightBlueAlt: return kBrown;
    case kBlack: return kWhite;
    default: return kNoColour;
  }
}

}  // namespace game
