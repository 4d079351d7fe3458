// Packing pictures into one: every part keeps its pixels at its place, places never overlap,
// and each part's border repeats its edge so smooth sampling at the edge reads the edge.
#include "platform/gfx/atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {
using namespace tc;

// A part whose every pixel tells its part and position apart from any other's.
Image part(int id, int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.at(x, y);
      p[0] = static_cast<uint8_t>(id);
      p[1] = static_cast<uint8_t>(x);
      p[2] = static_cast<uint8_t>(y);
      p[3] = 255;
    }
  return img;
}

bool same(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 4) == 0; }

TEST(Atlas, PartsKeepTheirPixelsAndTheirBordersRepeatTheEdges) {
  const std::vector<Image> parts = {part(1, 30, 10), Image(), part(2, 5, 40), part(3, 64, 64),
                                    part(4, 1, 1)};
  std::vector<AtlasPlace> places;
  const int border = 2;
  Image packed = pack_atlas(parts, places, 8192, border);
  ASSERT_FALSE(packed.empty());
  ASSERT_EQ(places.size(), parts.size());
  EXPECT_EQ(places[1].width, 0) << "an empty part has no place";
  for (size_t i = 0; i < parts.size(); ++i) {
    const Image& p = parts[i];
    if (p.empty()) continue;
    const AtlasPlace& at = places[i];
    ASSERT_EQ(at.width, p.width);
    ASSERT_EQ(at.height, p.height);
    ASSERT_GE(at.x - border, 0);
    ASSERT_GE(at.y - border, 0);
    ASSERT_LE(at.x + p.width + border, packed.width);
    ASSERT_LE(at.y + p.height + border, packed.height);
    for (int y = -border; y < p.height + border; ++y)
      for (int x = -border; x < p.width + border; ++x) {
        const int sx = std::clamp(x, 0, p.width - 1), sy = std::clamp(y, 0, p.height - 1);
        ASSERT_TRUE(same(packed.at(at.x + x, at.y + y), p.at(sx, sy)))
            << "part " << i << " at " << x << ", " << y;
      }
    // No other part's ring overlaps this one's.
    for (size_t j = 0; j < i; ++j) {
      if (parts[j].empty()) continue;
      const AtlasPlace& o = places[j];
      const bool apart = at.x + at.width + border <= o.x - border ||
                         o.x + o.width + border <= at.x - border ||
                         at.y + at.height + border <= o.y - border ||
                         o.y + o.height + border <= at.y - border;
      EXPECT_TRUE(apart) << "parts " << i << " and " << j;
    }
  }
}

TEST(Atlas, NothingToPackOrTooBigGivesNothing) {
  std::vector<AtlasPlace> places;
  EXPECT_TRUE(pack_atlas({}, places).empty());
  EXPECT_TRUE(pack_atlas({Image(), Image()}, places).empty());
  EXPECT_EQ(places.size(), 2u);
  EXPECT_TRUE(pack_atlas({part(1, 100, 10)}, places, 64).empty()) << "wider than the limit";
  EXPECT_TRUE(pack_atlas({part(1, 40, 40), part(2, 40, 40), part(3, 40, 40)}, places, 64).empty())
      << "taller than the limit";
  EXPECT_EQ(places[0].width, 0);
}

// Placed from sizes first, filled when the pixels come: the pixels must be what was placed.
TEST(Atlas, PlacedBySizeThenFilledWithThePartsPlaced) {
  std::vector<AtlasPlace> places;
  const AtlasSize size = place_atlas({{10, 20}, {}, {30, 5}}, places);
  ASSERT_GT(size.width, 0);
  EXPECT_EQ(places[1].width, 0);
  const std::vector<Image> parts = {part(1, 10, 20), Image(), part(2, 30, 5)};
  std::vector<AtlasPlace> packed_places;
  const Image packed = pack_atlas(parts, packed_places);
  const Image filled = fill_atlas(size, parts, places);
  EXPECT_EQ(filled.rgba, packed.rgba) << "the two steps pack as one does";
  EXPECT_EQ(filled.width, size.width);
  EXPECT_TRUE(fill_atlas(size, {part(1, 11, 20), Image(), part(2, 30, 5)}, places).empty())
      << "a part of another size than placed";
  EXPECT_TRUE(fill_atlas(size, {part(1, 10, 20)}, places).empty()) << "parts missing";
}

}  // namespace
