#pragma once
// The twelve learning colours and the fixed tables keyed by them: which games a colour
// cannot be played in, the partner colour of game 53, and the game list the rotation is
// built from.
#include <array>
#include <string_view>
#include <vector>

#include "platform/runtime/random.h"

namespace game {

// Pure white: no colour chosen yet. No learning colour has this value.
inline constexpr int kNoColour = 16777215;

struct LearningColour {
  int value;
  std::string_view name;
};

inline constexpr int kColourCount = 12;

// Index order is the order of every colour list in the game.
inline constexpr std::array<LearningColour, kColourCount> kLearningColours{{
    {13452583, "blue"},
    {1389307, "red"},
    {2081116, "green"},
    {1016831, "orange"},
    {2158844, "yellow"},
    {9803671, "grey"},
    {12496383, "pink"},
    {11617667, "purple"},
    {16774895, "white"},
    {17832, "brown"},
    {16701551, "light_blue"},
    {2039583, "black"},
}};

inline constexpr int kBlue = 13452583;
inline constexpr int kRed = 1389307;
inline constexpr int kGreen = 2081116;
inline constexpr int kOrange = 1016831;
inline constexpr int kYellow = 2158844;
inline constexpr int kGrey = 9803671;
inline constexpr int kPink = 12496383;
inline constexpr int kPurple = 11617667;
inline constexpr int kWhite = 16774895;
inline constexpr int kBrown = 17832;
inline constexpr int kLightBlue = 16701551;
// Older progress files may hold this shade; it is light blue wherever a value is mapped.
inline constexpr int kLightBlueAlt = 16710511;
inline constexpr int kBlack = 2039583;

inline constexpr int kLightBlueIndex = 10;

// Table index of a colour value (either light blue gives 10), or -1 for any other value.
int colour_index(int value);
// Same learning colour: equal values, or both light blue.
bool same_colour(int a, int b);

// The twelve values in table order (`shorts_all_colors`).
inline std::vector<int> all_colour_values() {
  std::vector<int> out;
  for (const auto& c : kLearningColours) out.push_back(c.value);
  return out;
}
// The twelve names in table order (`shorts_name_colors`).
inline std::vector<std::string_view> all_colour_names() {
  std::vector<std::string_view> out;
  for (const auto& c : kLearningColours) out.push_back(c.name);
  return out;
}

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
