#pragma once
// The twelve learning colours. Every part of the game names them; the tables keyed by them
// live with the curriculum (curriculum/colour_table.h).
#include <array>
#include <string_view>
#include <vector>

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

}  // namespace game
