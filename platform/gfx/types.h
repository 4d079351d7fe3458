#pragma once
// Plain value types shared by every drawing call. No GL here.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tc {

// A picture handle. Ids are never reused, so a freed id never names a later picture.
using PictureId = int;
inline constexpr PictureId kNoPictureId = -1;
// An off-screen drawing target; ids are never reused either.
using SurfaceId = int;
inline constexpr SurfaceId kNoSurface = -1;
// A font made by Renderer::create_font; 0 is the built-in default.
using FontId = int;
inline constexpr FontId kDefaultFont = 0;

// 24-bit colour, red in the low byte (0xBBGGRR).
using Colour = int;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour rgb(int r, int g, int b) {
  return (r & 255) | (g & 255) << 8 | (b & 255) << 16;
}
inline constexpr int colour_red(Colour c) { return c & 255; }
inline constexpr int colour_green(Colour c) { return (c >> 8) & 255; }
inline constexpr int colour_blue(Colour c) { return (c >> 16) & 255; }

// Straight-alpha RGBA8 pixels, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }
  uint8_t* at(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const uint8_t* at(int x, int y) const {
    return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  }
};

// One corner of a primitive, in the current drawing space. u and v run 0..1 over the
// texture's frame when a picture is given.
struct Vertex {
  float x = 0, y = 0;
  Colour colour = kWhite;
  float alpha = 1;
  float u = 0, v = 0;
  bool operator==(const Vertex&) const = default;
};

enum class Primitive { TriangleList, TriangleStrip };

enum class Blend {
  Normal,         // source over
  Add,            // source colour times its alpha added
  Subtract,       // destination minus source
  Multiply,       // destination times source
  Copy,           // blending off: source replaces destination, alpha included
  CopyKeepAlpha,  // source colour replaces destination colour; destination alpha kept
};

// The game's shader programs by role.
enum class Shader {
  none,
  shd_rectCutOutSmooth,  // "v_rect" (l, t, r, b in drawing space), "f_border" (soft edge)
  shd_progress_circle,   // "u_cenTang" (centre x, y in drawing space, angle 0..pi)
  shd_hrz_blur,          // "blur_lvl" (strength in texels), "pixel_size" (texel width)
  shd_colf,              // fills the picture's shape with the drawing colour
  shd_desaturateL,       // grey by luminance, then tinted
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

// A rectangle; for touch boxes it is in picture pixels relative to the top-left corner.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// Nine-slice borders in picture pixels; all zero means the picture stretches whole.
struct Slice {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool active() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

}  // namespace tc
