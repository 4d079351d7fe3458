#include "platform/gfx/atlas.h"

#include <algorithm>
#include <cstring>

namespace tc {

Image pack_atlas(const std::vector<Image>& parts, std::vector<AtlasPlace>& places, int max_side,
                 int border) {
  places.assign(parts.size(), AtlasPlace{});
  std::vector<size_t> order;
  int widest = 0;
  long long area = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].empty()) continue;
    order.push_back(i);
    widest = std::max(widest, parts[i].width + 2 * border);
    area += static_cast<long long>(parts[i].width + 2 * border) * (parts[i].height + 2 * border);
  }
  if (order.empty() || widest > max_side) return Image();
  // Tallest first, rows about as wide as the packed picture is tall.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return parts[a].height > parts[b].height; });
  int row_width = widest;
  while (static_cast<long long>(row_width) * row_width < area && row_width * 2 <= max_side)
    row_width *= 2;
  row_width = std::max(row_width, widest);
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
    places.assign(parts.size(), AtlasPlace{});
    return Image();
  }
  Image out(row_width, height);
  for (size_t i : order) {
    const Image& p = parts[i];
    const AtlasPlace& at = places[i];
    for (int yy = -border; yy < p.height + border; ++yy) {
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

}  // namespace tc
