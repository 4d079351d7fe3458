/*
 * Moves a grabbed object with the touch and keeps its picture inside the scene square. The press
 * stores the grab offset and sets md; each step then places the object at touch plus offset,
 * corrects it vertically and then horizontally, and fires kDragMoved after every move. The release
 * clears md, and glide_to or send_home_or_snap can carry the object home.
 */
#include "shell/drag.h"

#include <cmath>
#include <string>

#include "game/globals.h"
#include "platform/input/input.h"
#include "platform/motion/path.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"

namespace game {

TC_REGISTER_KIND(obj_drag);

namespace {
double room_centre_x() {
  const tc::World& w = tc::world();
  const tc::Room* r = w.room(w.current_room());
  return (r ? r->width : global.ref_width) / 2.0;
}

// Trims the six decimals of std::to_string: 12.500000 gives 12.5, 3.000000 gives 3, and a tiny
// negative value gives 0 instead of -0.
std::string number(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}
}  // namespace

// At scale 1 in a room 575 wide, this is x -32.5 to 607.5 and y 280 to 920.
SceneSquare scene_square() {
  const double half = 320 * global.g_scale;
  const double cx = room_centre_x();
  return {cx - half, 280, cx + half, 280 + 640 * global.g_scale};
}

void obj_drag::on_mt_press() {
  md = 1;
  md_x = x - mt_mouse_x;
  md_y = y - mt_mouse_y;
}

void obj_drag::on_mt_global_release() { md = 0; }

void obj_drag::on_mt_disabled_while_held() {
  mt_devId_p = -1;
  mt_over = 0;
  if (md != 1) return;
  // This call is virtual, so a descendant's drop rules run here; md is cleared again below in case
  // an override leaves it set.
  on_mt_global_release();
  md = 0;
  // Whoever took the object out of play decides when it comes back, whatever the drop did.
  mt_enable = 0;
}

void obj_drag::on_step() {
  if (md != 1) return;
  x = mt_mouse_x + md_x;
  y = mt_mouse_y + md_y;
  event_user(kDragMoved);
  const SceneSquare sq = scene_square();
  // The box is read again after every move: a hook may have changed the picture.
  tc::HitRect b = mt_bbox();
  if (b.empty()) return;
  // A box taller than the square is lined up at its top, since the top edge is tested first.
  if (b.top < sq.top) {
    y += sq.top - b.top;
    event_user(kDragMoved);
  } else if (b.bottom > sq.bottom) {
    y -= b.bottom - sq.bottom;
    event_user(kDragMoved);
  }
  b = mt_bbox();
  if (b.empty()) return;
  if (b.left < sq.left) {
    x += sq.left - b.left;
    event_user(kDragMoved);
  } else if (b.right > sq.right) {
    x -= b.right - sq.right;
    event_user(kDragMoved);
  }
}

void obj_drag::on_key_press(int key) {
  if (key != tc::kKeyAlt || md != 1 || global.os_type != 0) return;
  const double gx = room_centre_x();
  const double gy = 280 + 320 * global.g_scale;
  tc::debug_log("X " + number(x - gx));
  tc::debug_log("Y " + number(y - gy));
  tc::debug_log(std::string("SCALE ") + (image_xscale > 0 ? "1" : image_xscale < 0 ? "-1" : "0"));
}

// The move hook is for descendants; the base has nothing to do after a move.
void obj_drag::on_user(int) {}

void obj_drag::glide_to(double tx, double ty, double speed) {
  tc::Path p;
  p.add_point(x, y);
  p.add_point(tx, ty);
  tc::path_start(*this, p, speed, tc::PathEnd::Stop, true);
}

bool obj_drag::send_home_or_snap(double home_x, double home_y, double snap, bool snap_near) {
  // The limit itself counts as near: with snap 50, an object off by 30 and 40 units is exactly 50
  // away and does not glide.
  if (std::hypot(x - home_x, y - home_y) > snap) {
    glide_to(home_x, home_y, kReturnSpeed);
    return true;
  }
  if (snap_near) {
    x = home_x;
    y = home_y;
  }
  return false;
}

}  // namespace game
