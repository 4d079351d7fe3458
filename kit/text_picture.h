#pragma once
// The text-to-picture renderer: a label becomes a new picture owned by the caller, white
// (tint it when drawing), with its origin at its centre. "#" breaks the line.
#include <string_view>

#include "platform/gfx/types.h"

namespace tc {

// Style codes: 4 light, 5 heading (bold), 6 ordinary label (bold), 22 link (underlined).
// Any other code draws as 4.
struct TextStyleCode {
  static constexpr int light = 4;
  static constexpr int heading = 5;
  static constexpr int ordinary = 6;
  static constexpr int link = 22;
};

// Lays the text out at `size` pixels within max_width (no limit when 0 or less).
PictureId text_picture(std::string_view text, int size, int style, double max_width);
// Starts at `size` and shrinks until the text, wrapped at box_width, fits the box.
PictureId text_picture_fit(int size, std::string_view text, int style, double box_width,
                           double box_height);
// Puts a picture's origin at its horizontal and vertical centre (rounded down).
void text_picture_centre_origin(PictureId id);

}  // namespace tc
