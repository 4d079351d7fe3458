/*
 * Measures a picture pixel by pixel and puts what is wrong with it into words. look_of feeds
 * flat_shape_fault, which tells drawn pictures from flat shapes; tint_reading feeds tint_fault,
 * which judges whether twelve tints stay apart on it. An empty text means the picture passes. The
 * two pairs share just the alpha limit for visible pixels.
 */
#include "tests/datafiles/picture_check.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tc_test {
namespace {

constexpr int kSeen = 128;              // alpha from which a pixel counts as visible
constexpr double kColourShare = 0.003;  // a colour counts from this share of visible pixels
constexpr int kFewestColours = 3;       // a fill, its shading and an outline
constexpr double kSoftestForm = 0.10;   // text, shadows, glass: this much of the picture is soft
constexpr double kLightestMedian = 0.70;
constexpr double kMostDark = 0.25;
constexpr double kMostColoured = 0.10;
constexpr double kLeastSeparation = 0.6;

// Weighs the stored bytes as they are, without linear(), so a grey of 150 gives 150 / 255 = 0.59.
double lightness(const uint8_t* p) {
  return (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255;
}

struct Lab {
  double l, a, b;
};

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Takes channels from 0 to 1. Dividing x and z by the white point brings white to about l = 100, a
// = 0, b = 0, so distances between results follow how different colours look.
Lab lab_of(double r, double g, double b) {
  r = linear(r), g = linear(g), b = linear(b);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double closest_pair(const std::vector<Lab>& looks) {
  double best = 1e9;
  for (size_t i = 0; i < looks.size(); ++i)
    for (size_t j = i + 1; j < looks.size(); ++j)
      best = std::min(best, std::hypot(looks[i].l - looks[j].l, looks[i].a - looks[j].a,
                                       looks[i].b - looks[j].b));
  return best;
}

}  // namespace

PictureLook look_of(const tc::Image& image) {
  PictureLook look;
  std::vector<int> bins(4096, 0);
  int soft = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.at(x, y);
      if (p[3] == 0) continue;
      ++look.drawn;
      // Counted before the visibility test, so a faint shadow of alpha 46 still has a soft form
      // although none of it is visible.
      if (p[3] < 255) ++soft;
      if (p[3] < kSeen) continue;
      ++look.visible;
      // Four bits a channel give 16 x 16 x 16 = 4096 bins; (255, 210, 74) falls into 15 * 256 + 13
      // * 16 + 4 = 4052.
      ++bins[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
    }
  // At least one pixel is asked for: with nothing visible the limit would be 0 and all 4096 empty
  // bins would count as colours.
  const double least = std::max(1.0, look.visible * kColourShare);
  look.colours = static_cast<int>(std::count_if(bins.begin(), bins.end(), [&](int n) { return n >= least; }));
  look.soft_share = look.drawn ? static_cast<double>(soft) / look.drawn : 0;
  return look;
}

std::string flat_shape_fault(const PictureLook& look) {
  if (look.drawn == 0) return "empty";
  if (look.soft_share >= kSoftestForm) return "";
  if (look.colours >= kFewestColours) return "";
  return "a flat shape: " + std::to_string(look.colours) + " colour(s), " +
         std::to_string(static_cast<int>(look.soft_share * 100)) + " % soft edge";
}

TintReading tint_reading(const tc::Image& image, const std::array<int, 12>& colours) {
  TintReading t;
  std::vector<double> light;
  double sum[3] = {0, 0, 0}, weight = 0;
  int dark = 0, coloured = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.at(x, y);
      if (p[3] < kSeen) continue;
      const double l = lightness(p);
      light.push_back(l);
      if (l < 0.5) ++dark;
      if (*std::max_element(p, p + 3) - *std::min_element(p, p + 3) > 0.12 * 255) ++coloured;
      const double a = p[3] / 255.0;
      for (int c = 0; c < 3; ++c) sum[c] += a * p[c] / 255.0;
      weight += a;
    }
  // Leaves the readings at 0, which tint_fault reports as too dark and too close together. It also
  // keeps the divisions below from dividing by 0.
  if (light.empty()) return t;
  std::nth_element(light.begin(), light.begin() + light.size() / 2, light.end());
  t.median_lightness = light[light.size() / 2];
  t.dark_share = static_cast<double>(dark) / light.size();
  t.coloured_share = static_cast<double>(coloured) / light.size();
  // The mean tinted look of the picture against each colour itself on plain white.
  std::vector<Lab> on_picture, on_white;
  for (int v : colours) {
    const double c[3] = {(v & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, ((v >> 16) & 0xFF) / 255.0};
    on_white.push_back(lab_of(c[0], c[1], c[2]));
    // A tint multiplies each channel, so the picture's mean colour, weighted by alpha, scales it.
    // Plain white has a mean of 1 and gives a separation of 1.
    on_picture.push_back(lab_of(c[0] * sum[0] / weight, c[1] * sum[1] / weight, c[2] * sum[2] / weight));
  }
  t.separation = closest_pair(on_picture) / closest_pair(on_white);
  return t;
}

std::string tint_fault(const TintReading& t) {
  std::string why;
  auto add = [&](const std::string& s) { why += (why.empty() ? "" : "; ") + s; };
  // Rounds for display while the tests use the exact value, so a median of 0.699 fails yet reads
  // as 70 %.
  auto pct = [](double v) { return std::to_string(static_cast<int>(v * 100 + 0.5)) + " %"; };
  if (t.median_lightness < kLightestMedian) add("too dark to tint: median lightness " + pct(t.median_lightness));
  if (t.dark_share > kMostDark) add(pct(t.dark_share) + " of it darker than mid grey");
  if (t.coloured_share > kMostColoured) add(pct(t.coloured_share) + " of it coloured, not grey");
  if (t.separation < kLeastSeparation) add("the twelve tints read only " + pct(t.separation) + " as far apart as on white");
  return why;
}

}  // namespace tc_test
