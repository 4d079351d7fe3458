#pragma once
// Several pictures packed into one, so that what draws them all (a skeleton's pieces) binds one
// texture instead of one a piece: for a software rasteriser each texture change is a draw call.
#include <vector>

#include "platform/gfx/types.h"

namespace tc {

// Where a part stands in the packed picture, in pixels (its own size, without the border).
struct AtlasPlace {
  int x = 0, y = 0, width = 0, height = 0;
};

// Packs the parts in rows, each with its edge pixels repeated `border` pixels outwards, so
// that smooth sampling at a part's edge reads the edge, as a picture of its own would. Empty
// parts get an empty place. Nothing (an empty image) when there is no part to pack or the
// packed picture would be taller than `max_side`.
Image pack_atlas(const std::vector<Image>& parts, std::vector<AtlasPlace>& places,
                 int max_side = 8192, int border = 2);

// pack_atlas in two steps, for parts whose sizes are known before their pixels: the places
// and the packed picture's size (0 x 0 for nothing to pack, as above)...
struct AtlasSize {
  int width = 0, height = 0;
};
AtlasSize place_atlas(const std::vector<AtlasSize>& parts, std::vector<AtlasPlace>& places,
                      int max_side = 8192, int border = 2);
// ... then the pixels, once the parts (in the sizes placed) are at hand.
Image fill_atlas(AtlasSize size, const std::vector<Image>& parts,
                 const std::vector<AtlasPlace>& places, int border = 2);

}  // namespace tc
