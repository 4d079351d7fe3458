/*
 * Packs pictures into one image in two steps: the first gives the parts positions in rows from
 * their sizes alone, the second copies the pixels there and repeats the edge pixels into the
 * border. The two share the `places` list, which runs parallel to the parts; a place of zero width
 * marks a part left out. pack_atlas runs both in turn, and an empty size from the first step
 * becomes an empty image in the second.
 */
#include "platform/gfx/atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tc {

AtlasSize place_atlas(const std::vector<AtlasSize>& parts, std::vector<AtlasPlace>& places,
                      int max_side, int border) {
  places.assign(parts.size(), AtlasPlace{});
  std::vector<size_t> order;
  int widest = 0;
  long long area = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].width < 1 || parts[i].height < 1) continue;
    order.push_back(i);
    widest = std::max(widest, parts[i].width + 2 * border);
    area += static_cast<long long>(parts[i].width + 2 * border) * (parts[i].height + 2 * border);
  }
  if (order.empty() || widest > max_side) return {};
  // Tallest first, in rows about as wide as the packed picture will be tall: little is wasted
  // beside a part much larger than the others.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return parts[a].height > parts[b].height; });
  // Four parts of 100 x 100 with border 2 take 104 x 104 each, 43264 in all; times 1.1 the root is
  // just over 218, so rows are 219 wide. Two parts fit in a row (208), and the result is 219 x
  // 208.
  const int square = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area) * 1.1)));
  const int row_width = std::min(max_side, std::max(widest, square));
  int x = 0, y = 0, row_height = 0;
  for (size_t i : order) {
    const int w = parts[i].width + 2 * border, h = parts[i].height + 2 * border;
    if (x + w > row_width) {
      y += row_height;
      x = 0;
      row_height = 0;
    }
    places[i] = AtlasPlace{x + border, y + border, parts[i].width, parts[i].height};
    x += w;
    row_height = std::max(row_height, h);
  }
  const int height = y + row_height;
  if (height > max_side) {
    // Places already given are wiped, so no part seems placed in a picture that is not made.
    places.assign(parts.size(), AtlasPlace{});
    return {};
  }
  return {row_width, height};
}

Image fill_atlas(AtlasSize size, const std::vector<Image>& parts,
                 const std::vector<AtlasPlace>& places, int border) {
  if (size.width < 1 || size.height < 1 || parts.size() != places.size()) return Image();
  Image out(size.width, size.height);
  for (size_t i = 0; i < parts.size(); ++i) {
    const Image& p = parts[i];
    const AtlasPlace& at = places[i];
    if (at.width < 1 || p.empty()) continue;
    // The bounds include the border, since the copy below writes that far beyond the part on each
    // side.
    if (p.width != at.width || p.height != at.height || at.x < border || at.y < border ||
        at.x + at.width + border > size.width || at.y + at.height + border > size.height)
      return Image();
    for (int yy = -border; yy < p.height + border; ++yy) {
      // Rows beyond the part repeat its nearest row: with height 10 and border 2, yy of -2 and -1
      // read row 0, while 10 and 11 read row 9.
      const int sy = std::clamp(yy, 0, p.height - 1);
      uint8_t* row = out.at(at.x - border, at.y + yy);
      for (int xx = -border; xx < 0; ++xx, row += 4) std::memcpy(row, p.at(0, sy), 4);
      std::memcpy(row, p.at(0, sy), static_cast<size_t>(p.width) * 4);
      row += static_cast<size_t>(p.width) * 4;
      for (int xx = 0; xx < border; ++xx, row += 4) std::memcpy(row, p.at(p.width - 1, sy), 4);
    }
  }
  return out;
}

Image pack_atlas(const std::vector<Image>& parts, std::vector<AtlasPlace>& places, int max_side,
                 int border) {
  std::vector<AtlasSize> sizes;
  sizes.reserve(parts.size());
  for (const Image& p : parts) sizes.push_back(p.empty() ? AtlasSize{} : AtlasSize{p.width, p.height});
  return fill_atlas(place_atlas(sizes, places, max_side, border), parts, places, border);
}

}  // namespace tc
