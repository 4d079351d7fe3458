// The measures of the picture check on small made-up pictures: what a flat stand-in shape,
// a drawn picture, a word and a good or bad picture for tinting look like to them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "tests/datafiles/picture_check.h"

namespace {
using tc_test::flat_shape_fault;
using tc_test::look_of;
using tc_test::tint_fault;
using tc_test::tint_reading;

struct Rgba {
  int r, g, b, a;
};

// A 64 x 64 picture; paint(x, y) gives each pixel.
tc::Image picture(const std::function<Rgba(int, int)>& paint) {
  tc::Image img(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const Rgba c = paint(x, y);
      uint8_t* p = img.at(x, y);
      p[0] = static_cast<uint8_t>(c.r), p[1] = static_cast<uint8_t>(c.g);
      p[2] = static_cast<uint8_t>(c.b), p[3] = static_cast<uint8_t>(c.a);
    }
  return img;
}

double dist(int x, int y) { return std::hypot(x - 31.5, y - 31.5); }

// A disc of one colour with an outline ring of another, hard-edged: the old stand-ins.
Rgba stand_in(int x, int y) {
  const double d = dist(x, y);
  if (d > 30) return {0, 0, 0, 0};
  return d > 26 ? Rgba{232, 61, 74, 255} : Rgba{255, 210, 74, 255};
}

// Light grey shading from white at the top, a mid-grey outline: drawn for tinting.
Rgba light_wool(int x, int y) {
  const double d = dist(x, y);
  if (d > 30) return {0, 0, 0, 0};
  if (d > 28) return {140, 140, 140, 255};
  const int v = 255 - y / 2;
  return {v, v, v, 255};
}

const std::array<int, 12> kColours = {13452583, 1389307,  2081116, 1016831, 2158844, 9803671,
                                      12496383, 11617667, 16774895, 17832,  16701551, 2039583};

TEST(PictureLook, TellsFlatShapesFromDrawnPictures) {
  struct Case {
    const char* what;
    std::function<Rgba(int, int)> paint;
    bool flat;
  } cases[] = {
      {"nothing", [](int, int) { return Rgba{0, 0, 0, 0}; }, true},
      {"a one-colour square", [](int, int) { return Rgba{58, 110, 165, 255}; }, true},
      {"a disc with an outline", stand_in, true},
      {"a shaded disc with an outline", light_wool, false},
      {"white strokes with soft edges, as a word",
       [](int x, int y) {
         const int a = std::abs((x % 8) - 4) * 64;
         return Rgba{255, 255, 255, std::min(255, std::max(0, 255 - a + (y % 3) * 20))};
       },
       false},
      {"a two-colour pane with a soft rim, as glass",
       [](int x, int y) {
         const double d = dist(x, y);
         return d > 30 ? Rgba{0, 0, 0, 0} : Rgba{230, 240, 250, d > 20 ? 120 : 200};
       },
       false},
      {"a faint shadow", [](int x, int y) { return dist(x, y) > 30 ? Rgba{0, 0, 0, 0} : Rgba{106, 74, 58, 46}; },
       false},
      {"three flat colours",
       [](int x, int) { return x < 20 ? Rgba{255, 0, 0, 255} : x < 40 ? Rgba{0, 255, 0, 255} : Rgba{0, 0, 255, 255}; },
       false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(!flat_shape_fault(look_of(picture(c.paint))).empty(), c.flat) << c.what;
}

TEST(TintReading, AcceptsOnlyLightNeutralPictures) {
  struct Case {
    const char* what;
    std::function<Rgba(int, int)> paint;
    bool good;
  } cases[] = {
      {"light grey shading with a mid-grey outline", light_wool, true},
      {"plain white", [](int, int) { return Rgba{255, 255, 255, 255}; }, true},
      {"a dark grey fill",
       [](int, int) { return Rgba{90, 90, 90, 255}; }, false},
      {"a mid grey fill, where grey and white tints meet",
       [](int, int) { return Rgba{150, 150, 150, 255}; }, false},
      {"a yellow fill", [](int, int) { return Rgba{255, 210, 74, 255}; }, false},
      {"white with a black half",
       [](int x, int) { return x < 28 ? Rgba{20, 20, 20, 255} : Rgba{255, 255, 255, 255}; }, false},
  };
  for (const Case& c : cases) {
    const std::string fault = tint_fault(tint_reading(picture(c.paint), kColours));
    EXPECT_EQ(fault.empty(), c.good) << c.what << ": " << fault;
  }
}

}  // namespace
