#include "kit/touchable.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/gfx/renderer.h"
#include "platform/motion/collision.h"

namespace tc {

TC_REGISTER_KIND(Touchable);

namespace {
// A picture that failed to load leaves the small fallback in its place; the instance must
// still be touchable where the child sees it stand (a play button above all).
constexpr double kFallbackTouchHalf = 48;
}  // namespace

HitRect Touchable::mt_bbox() const {
  const int pic = mask_index != kNoPicture ? mask_index : sprite_index;
  Renderer& r = renderer();
  const BoxKey key{x, y, image_xscale, image_yscale, image_angle, pic, r.picture_changes()};
  if (box_kept_ && key == box_key_) return box_;
  if (pic != kNoPicture && !r.picture_exists(pic)) {
    // No picture of the renderer (a skeleton): the collision layer knows its posed bounds,
    // which move with the animation, so they are not kept.
    box_kept_ = false;
    if (std::optional<Box> b = instance_box(*this)) return {b->left, b->top, b->right, b->bottom};
    return picture_hit_rect(pic, *this);
  }
  box_ = picture_hit_rect(pic, *this);
  if (pic != kNoPicture && pic == r.fallback_picture()) {
    box_.left = std::min(box_.left, x - kFallbackTouchHalf);
    box_.top = std::min(box_.top, y - kFallbackTouchHalf);
    box_.right = std::max(box_.right, x + kFallbackTouchHalf);
    box_.bottom = std::max(box_.bottom, y + kFallbackTouchHalf);
  }
  box_key_ = key;
  box_kept_ = true;
  return box_;
}

HitRect picture_hit_rect(int pic, const Instance& at) {
  if (pic == kNoPicture || !renderer().picture_exists(pic)) return {};
  const Box local = renderer().touch_box(pic);
  const double r = at.image_angle * std::numbers::pi / 180.0;
  const double cs = std::cos(r), sn = std::sin(r);
  const double lx[4] = {local.left, local.right, local.right, local.left};
  const double ly[4] = {local.top, local.top, local.bottom, local.bottom};
  HitRect out{1e300, 1e300, -1e300, -1e300};
  for (int k = 0; k < 4; ++k) {
    // Scale, then turn counter-clockwise as seen on screen (y grows downward).
    const double sx = lx[k] * at.image_xscale, sy = ly[k] * at.image_yscale;
    const double px = at.x + cs * sx + sn * sy;
    const double py = at.y - sn * sx + cs * sy;
    out.left = std::min(out.left, px);
    out.right = std::max(out.right, px);
    out.top = std::min(out.top, py);
    out.bottom = std::max(out.bottom, py);
  }
  return out;
}

}  // namespace tc
