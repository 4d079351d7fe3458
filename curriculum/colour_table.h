#pragma once
// The fixed tables keyed by the twelve learning colours: which games a colour cannot be
// played in, the partner colour of game 53, and the game list the rotation is built from.
#include <array>
#include <vector>

#include "game/colours.h"
#include "platform/runtime/random.h"

namespace game {

// Table index of a colour value (either light blue gives 10), or -1 for any other value.
int colour_index(int value);
// Same learning colour: equal values, or both light blue.
bool same_colour(int a, int b);

// The menu's game list; the rotation is built from it backwards (58 stands twice).
inline constexpr std::array<int, 40> kRoomNumbers{
    8,  41, 21, 11, 57, 5,  14, 3,  35, 29, 17, 28, 22, 46, 50, 33, 36, 43, 58, 32,
    6,  20, 49, 38, 30, 19, 56, 10, 26, 54, 0,  1,  51, 4,  9,  58, 2,  13, 53, 45};
std::vector<int> room_numbers();

// The games the newer releases added, in the order they are appended to older records.
inline constexpr std::array<int, 8> kNewerGames{22, 57, 30, 49, 32, 33, 58, 56};

inline constexpr int kIntroGame = 8;
inline constexpr int kFollowUpGame = 41;
inline constexpr int kTwoColourGame = 53;

// True when `game` cannot show `colour` (matched by value; both light blues alike).
bool is_excluded(int colour, int game);

// The partner colour of game 53 for a target; the rows with two partners draw each call.
int get_second_col(int colour, tc::Random& rng);

}  // namespace game
