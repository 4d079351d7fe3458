#pragma once
// Fitting the visible area to the window: rooms are laid out for 575 x 1024 units and the
// visible area keeps that rectangle whole and centred, growing one way to at most 800 x 1440.
#include <optional>

#include "shell/buttons.h"

namespace tc {
class Instance;
}

namespace game {

// What one fit computes; every field lands in the global of the same name.
struct ViewFit {
  double game_width = 575, game_height = 1024;
  double view_x = 0, view_y = 0;
  double display_w = 575, display_h = 1024;
  double g_scale = 575.0 / 640.0;
};

// The fit for a window of w x h pixels; nothing when the window reports no size.
std::optional<ViewFit> fit_view(double window_w, double window_h);

// Fits the current room's view to the window and sets the visible-area globals and
// `g_scale`. The first call of every room's creation (the start room's splash calls it).
void setup_view();

// Keeps an element at the x it was created at, measured from the visible area's left edge.
void fix_pos(tc::Instance& self);

// A restart button at 60 % scale that stays where it was put. Its action restarts the
// current room and sets `g_scale` by its own rule: the visible width / 640, uncapped, when
// the area is at least 400 units taller than wide, else 1; the restarted room fits again.
class obj_btn_restart : public obj_btn {
  TC_KIND(obj_btn_restart, obj_btn)

 public:
  void on_create() override;
  void on_user(int n) override;
};

}  // namespace game
