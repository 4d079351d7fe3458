#include "kit/text_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/renderer.h"
#include "platform/gfx/text_raster.h"

namespace tc {
namespace {
// Fitting never goes below this size: smaller text is unreadable for a child's parent too.
constexpr int kSmallestFit = 6;

TextStyle style_for(int code, int size) {
  TextStyle s;
  s.size = std::clamp(size, 1, 512);
  s.bold = code == TextStyleCode::heading || code == TextStyleCode::ordinary;
  s.underline = code == TextStyleCode::link;
  return s;
}

int width_limit(double w) { return w > 0 ? std::max(1, static_cast<int>(std::floor(w))) : 0; }

PictureId to_picture(const Image& img) {
  // An empty label still gets a picture, so its owner can draw and delete it like any other.
  PictureId id = renderer().create_picture(img.empty() ? Image(1, 1) : img);
  text_picture_centre_origin(id);
  return id;
}
}  // namespace

PictureId text_picture(std::string_view text, int size, int style, double max_width) {
  return to_picture(render_text(text, style_for(style, size), width_limit(max_width)));
}

PictureId text_picture_fit(int size, std::string_view text, int style, double box_width,
                           double box_height) {
  int limit = width_limit(box_width);
  Image img;
  for (int s = std::max(size, 1);; s = std::max(kSmallestFit, std::min(s - 1, s * 9 / 10))) {
    img = render_text(text, style_for(style, s), limit);
    bool fits = img.width <= box_width && img.height <= box_height;
    if (fits || s <= kSmallestFit) break;
  }
  return to_picture(img);
}

void text_picture_centre_origin(PictureId id) {
  Renderer& r = renderer();
  r.set_picture_origin(id, r.picture_width(id) / 2, r.picture_height(id) / 2);
}

}  // namespace tc
