#pragma once
// Measures that tell a drawn picture from a flat stand-in shape, and a picture the game tints
// from one too dark or too coloured for the twelve learning colours to be told apart on it.
#include <array>
#include <string>

#include "platform/gfx/types.h"

namespace tc_test {

// What a picture's visible pixels (alpha 128 and more) are made of.
struct PictureLook {
  int drawn = 0;             // pixels with any alpha
  int visible = 0;           // visible pixels
  int colours = 0;           // colours (4 bits a channel) that each cover 0.3 % of them
  double soft_share = 0;     // share of the drawn pixels (alpha > 0) with partial alpha
};
PictureLook look_of(const tc::Image& image);

// Empty when the picture is drawn; else why it reads as a flat shape. A picture passes with a
// few colours, or with one or two whose form is in a soft alpha (text, a shadow, glass).
std::string flat_shape_fault(const PictureLook& look);

// How a tinted picture takes the twelve tints (colours as the game's 24-bit values, red low).
struct TintReading {
  double median_lightness = 0;  // 0 black to 1 white, of the visible pixels
  double dark_share = 0;        // share of visible pixels darker than mid grey
  double coloured_share = 0;    // share of visible pixels that are not near-grey
  double separation = 0;        // the closest two tinted looks, as a share of the closest
                                // two colours themselves (1: as apart as on plain white)
};
TintReading tint_reading(const tc::Image& image, const std::array<int, 12>& colours);

// Empty when the twelve tints read apart on the picture; else what is wrong.
std::string tint_fault(const TintReading& reading);

}  // namespace tc_test
