#pragma once
// Drawing skeletons through the renderer.
#include "platform/gfx/renderer.h"
#include "platform/runtime/instance.h"
#include "platform/skeleton/skeleton.h"

namespace tc {

// Draws the current pose at any placement, every slot's colour multiplied by `colour`
// and its alpha by `alpha`.
void draw_skeleton(Renderer& r, Skeleton& s, const Placement& at, Colour colour = kWhite,
                   double alpha = 1);
// Draws an instance's skeleton at its own placement, tinted by image_blend and faded by
// image_alpha; false when it has none. The default drawer calls this before drawing
// the picture fields.
bool draw_skeleton_instance(Renderer& r, Instance& inst);

}  // namespace tc
