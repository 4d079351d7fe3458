#include "kit/screen_locker.h"

#include "platform/gfx/renderer.h"
#include "platform/runtime/world.h"

namespace tc {

TC_REGISTER_KIND(ScreenLocker);

namespace {
// Wider than any visible area in either direction, so nothing below can be reached.
constexpr double kReach = 100000;
}  // namespace

void ScreenLocker::on_mt_press() {
  if (obj) world().event_user(obj, ev);
}

HitRect ScreenLocker::mt_bbox() const { return {-kReach, -kReach, kReach, kReach}; }

void ScreenLocker::on_draw() {
  if (image_alpha <= 0) return;
  renderer().fill_rect(-kReach, -kReach, kReach, kReach, shade, shade_alpha * image_alpha);
}

}  // namespace tc
