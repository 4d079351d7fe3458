// The colouring-scene helpers: the introduction's colours and hints, the palette's names,
// the scene categories and the pixel counter's block.
#include "curriculum/colouring.h"

#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

namespace game {
namespace {

// Turns the hex text back into JSON, two digits per byte. The length check is an EXPECT because
// ASSERT can't be used in a function that returns a value; the loop bound drops a lone last digit.
nlohmann::json decode_intro() {
  const std::string& hex = intro_colors();
  EXPECT_EQ(hex.size() % 2, 0u);
  std::string text;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    text.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return nlohmann::json::parse(text);
}

TEST(ColouringScene, IntroColoursAreAMapOf128RegionsInThePalette) {
  // Checked before decoding, since std::stoi throws on a pair that doesn't start with a hex digit.
  ASSERT_EQ(intro_colors().find_first_not_of("0123456789abcdef"), std::string::npos);
  const nlohmann::json map = decode_intro();
  ASSERT_TRUE(map.is_object());
  ASSERT_EQ(map.size(), 128u);
  std::set<std::string> named;
  int uncoloured = 0;
  for (int r = 0; r < kIntroRegions; ++r) {
    SCOPED_TRACE(r);
    // As the map's size is fixed above, finding each region's key also rules out extra ones. The
    // check has to come before the lookup, because operator[] on a const JSON object needs the key
    // to exist.
    ASSERT_TRUE(map.contains(std::to_string(r)));
    const int colour = map[std::to_string(r)].get<int>();
    if (colour == kUncoloured) {
      ++uncoloured;
      continue;
    }
    auto name = get_color_name(colour);
    ASSERT_TRUE(name) << colour;
    named.insert(*name);
    EXPECT_FALSE(intro_help_pos(r)) << "a region the hand points at starts uncoloured";
  }
  EXPECT_GT(uncoloured, 64) << "most regions start uncoloured";
  EXPECT_EQ(named, (std::set<std::string>{"yellow", "tan", "white", "green", "dark_green", "blue",
                                          "light_red", "red", "pink", "gray", "indigo"}));
}

TEST(ColouringScene, HelpPositionsForTheEighteenHintedRegionsOnly) {
  struct Case {
    int region;
    std::optional<HelpPos> want;
  };
  const Case cases[] = {
      {0, HelpPos{15369056, 371, 223}}, {5, HelpPos{2995737, 684, 303}},
      {10, HelpPos{3490034, 40, 298}},  {15, HelpPos{15369056, 344, 533}},
      {23, HelpPos{3490034, 610, 474}}, {59, HelpPos{3490034, 381, 318}},
      {1, std::nullopt},                {60, std::nullopt},
      {-1, std::nullopt},               {127, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(intro_help_pos(c.region), c.want) << c.region;
  std::set<std::string> colours;
  int hinted = 0;
  // The sweep goes past both ends of the region range, so a stray hint out there would raise the
  // count above 18.
  for (int r = -5; r < 300; ++r) {
    if (auto h = intro_help_pos(r)) {
      ++hinted;
      // A hint whose colour isn't in the palette adds "?" and breaks the comparison of the sets.
      colours.insert(get_color_name(h->colour).value_or("?"));
    }
  }
  EXPECT_EQ(hinted, 18);
  EXPECT_EQ(colours, (std::set<std::string>{"blue", "green", "yellow", "red"}));
}

TEST(ColouringScene, PaletteNamesByValue) {
  // Names are compared to the last character, so the trailing space in "english_violet " counts.
  const std::pair<int, const char*> cases[] = {
      {12333924, "indigo"},        {62207, "yellow"},   {16707228, "light_blue"},
      {6044758, "english_violet "}, {12172307, "turqoise"}, {12689522, "air_blue"},
  };
  for (const auto& [value, name] : cases) EXPECT_EQ(get_color_name(value), name) << value;
  EXPECT_EQ(palette_values().size(), 36u);
  EXPECT_EQ(std::set<int>(palette_values().begin(), palette_values().end()).size(), 36u);
  // 62208 is one above yellow's 62207, which shows that the match is exact and not the nearest
  // value.
  for (int outside : {kUncoloured, 0, -1, 62208}) EXPECT_FALSE(get_color_name(outside)) << outside;
}

TEST(ColouringScene, SceneCategoriesByExactName) {
  EXPECT_EQ(dravel_type_count(), 67);
  // An unknown name gives 0, the same as "cat", so 0 alone does not prove a match. "7_" gives 3
  // but "7_cat" gives 0, so a matching prefix is not enough.
  const std::pair<const char*, int> cases[] = {
      {"cat", 0},   {"tractor", 1}, {"castle", 2}, {"pirate", 3}, {"whale", 4},
      {"dragon", 5}, {"7_", 3},     {"0_", 0},     {"Cat", 0},    {"7_cat", 0},
      {"", 0},      {"unknown", 0},
  };
  for (const auto& [name, type] : cases) EXPECT_EQ(dravel_get_type(name), type) << name;
}

TEST(ColouringScene, PixelCountsOfHitPixelsFillTheFirst200Slots) {
  // One pixel as r, g, b, a; a hit pixel of region k is k, 255, 0, 255 (0xFF00FF00 + k).
  std::vector<uint8_t> px;
  auto add = [&](uint8_t r, uint8_t g, uint8_t b, uint8_t a, int times = 1) {
    for (int i = 0; i < times; ++i) px.insert(px.end(), {r, g, b, a});
  };
  add(5, 255, 0, 255, 3);
  add(0, 255, 0, 255);
  add(199, 255, 0, 255, 2);
  add(200, 255, 0, 255);    // counted, but past the 200 slots written
  add(255, 255, 0, 255);    // 0xFF00FFFF: past the hit range
  add(5, 255, 1, 255);      // another colour
  add(5, 255, 0, 254);      // not opaque
  const std::vector<uint8_t> block = pix_count_block(px);
  ASSERT_EQ(block.size(), 1024u);
  // Joins four bytes, lowest first, into the count of region r; region 199 covers bytes 796 to
  // 799.
  auto slot = [&](int r) {
    return block[r * 4] | block[r * 4 + 1] << 8 | block[r * 4 + 2] << 16 | block[r * 4 + 3] << 24;
  };
  EXPECT_EQ(slot(5), 3);
  EXPECT_EQ(slot(0), 1);
  EXPECT_EQ(slot(199), 2);
  for (int r : {1, 4, 6, 198}) EXPECT_EQ(slot(r), 0) << r;
  // 200 slots of four bytes end at byte 800. The rest staying zero also shows that region 200 was
  // not written.
  for (size_t i = 800; i < block.size(); ++i) ASSERT_EQ(block[i], 0) << i;

  // A count past one byte keeps its little-endian order.
  std::vector<uint8_t> many;
  for (int i = 0; i < 300; ++i) many.insert(many.end(), {7, 255, 0, 255});
  const std::vector<uint8_t> b2 = pix_count_block(many);
  // Region 7 starts at byte 28, and 300 is 256 + 44, so the two bytes are 44 and 1.
  EXPECT_EQ(b2[28], 300 & 255);
  EXPECT_EQ(b2[29], 300 >> 8);
}

TEST(ColouringScene, PixelCountFileNames) {
  // The number is appended to the name starting with "sc_", while plain "farm" ignores its 3.
  EXPECT_EQ(pix_count_name("farm", 3), "pix_cnt/pc_farm");
  EXPECT_EQ(pix_count_name("sc_farm", 3), "pix_cnt/pc_sc_farm_3");
  EXPECT_EQ(pix_count_name("", 0), "pix_cnt/pc_");
}

}  // namespace
}  // namespace game
