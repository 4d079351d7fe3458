#include "kit/button_align.h"

namespace tc {

namespace {
// Same offset from the nearer reference edge, now measured from that edge of the area.
double anchor(double pos, double ref, double start, double end) {
  if (pos <= ref / 2) return start + pos;
  return end - (ref - pos);
}
}  // namespace

void align_button(Instance& b, int type, const VisibleArea& a) {
  if (type != kAlignPanel) b.x = anchor(b.x, a.ref_width, a.view_x, a.view_x_end);
  b.y = anchor(b.y, a.ref_height, a.view_y, a.view_y_end);
}

}  // namespace tc
