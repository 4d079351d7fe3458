#pragma once
// Re-anchors a placed button to the visible area, so a corner button stays in its corner
// whatever the window's shape.
#include "platform/runtime/instance.h"

namespace tc {

// The layout rectangle rooms are designed for and where the visible area lies now.
struct VisibleArea {
  double ref_width = 575, ref_height = 1024;
  double view_x = 0, view_y = 0;
  double view_x_end = 575, view_y_end = 1024;
};

inline constexpr int kAlignCorner = 0;  // back, repeat-task and other corner buttons
inline constexpr int kAlignPanel = 1;   // buttons of a panel that moves them itself

// From its position (placed for the reference rectangle) to the same offset from the
// nearer edge of the visible area. Type 0 moves both axes; type 1 only the vertical one,
// keeping the horizontal offset from the centre. Any other type reads as 0.
void align_button(Instance& button, int type, const VisibleArea& area);

}  // namespace tc
