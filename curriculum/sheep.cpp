/*
 * Fills the menu with drifting sheep and answers taps on them. The controller measures the view
 * and the sheep picture, builds a bordered physics world, then gives each sheep a body, a starting
 * speed, a touch box and an idle animation. A tapped sheep finds that world again through
 * menu_physics(), so it is pushed only while a controller holds one. The end of the tap animation
 * returns it to idle.
 */
#include "curriculum/sheep.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "curriculum/rainbow.h"
#include "game/globals.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/motion/geometry.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_KIND(obj_sheep_controller);
TC_REGISTER_KIND(obj_sheep);

namespace {
constexpr int kBorderGroup = 1;
// A crowded room has no free spot left for the last sheep; after this many draws it takes
// the last spot drawn rather than search for ever.
constexpr int kPlacementTries = 1000;

tc::BodyMaterial sheep_material() {
  tc::BodyMaterial m;
  m.density = 1;
  m.friction = 0.1;
  m.restitution = 0.8;
  return m;
}
}  // namespace

// The controller keeps ownership. Null comes back both when there is no controller and after its
// cleanup, so callers must test the result.
tc::PhysicsWorld* menu_physics() {
  auto c = tc::world().first<obj_sheep_controller>();
  return c ? c->phys.get() : nullptr;
}

// The shorter half-side is the radius: a 120 by 90 picture gives 45. The floor of 1 keeps the
// circle from having no size if the picture measures zero.
tc::BodyShape obj_sheep_controller::sheep_shape() const {
  return tc::BodyShape::circle(std::max(1.0, std::min(hw, hh)));
}

void obj_sheep_controller::on_create() {
  visible = false;
  phys = std::make_unique<tc::PhysicsWorld>();
  // Half a view is added on each side: a view from 0 to 600 gives a border from -300 to 900.
  const double w = global.view_x_end - global.view_x;
  const double h = global.view_y_end - global.view_y;
  const double left = global.view_x - w / 2, right = global.view_x_end + w / 2;
  const double top = global.view_y - h / 2, bottom = global.view_y_end + h / 2;
  phys->add_chain({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, true, kBorderGroup);

  const int asset = loadSprite("menu/sheep_1.png", "spr_sheep_1");
  // These halves must be set before sheep_shape() is called, since it reads them.
  hw = tc::renderer().picture_width(asset) / 2.0;
  hh = tc::renderer().picture_height(asset) / 2.0;
  const tc::BodyShape shape = sheep_shape();

  tc::Random& rng = tc::rng();
  const tc::Room& room = tc::world().current();
  const int count = static_cast<int>(rng.int_range(kSheepMin, kSheepMax));
  for (int i = 1; i <= count; ++i) {
    double sx = 0, sy = 0;
    for (int attempt = 0;; ++attempt) {
      sx = hw + static_cast<double>(rng.integer(static_cast<int64_t>(room.width - hw)));
      sy = hh + static_cast<double>(rng.integer(static_cast<int64_t>(room.height - hh)));
      if (!phys->shape_overlaps_any(shape, sx, sy)) break;
      // Attempts count from 0, so giving up comes on draw 1001, once that spot has failed the
      // overlap test too.
      if (attempt == kPlacementTries) {
        tc::debug_log("sheep " + std::to_string(i) + " found no free spot; it overlaps");
        break;
      }
    }
    auto sheep = tc::create<obj_sheep>(sx, sy, depth);
    // The body comes before the velocity calls, which act on it, and before the next sheep's
    // overlap test, which has to find it.
    phys->add_body(*sheep, shape, sheep_material());
    phys->set_velocity(*sheep, static_cast<double>(rng.int_range(-3, 3)),
                       static_cast<double>(rng.int_range(-3, 3)));
    phys->set_angular_velocity(*sheep, kSheepSpin);

    sheep->sprite_index =
        loadSprite("menu/sheep_menu.json", "spr_short_menu_sheep_" + std::to_string(i));
    sheep->tb_left = -hw - kSheepTouchMargin;
    sheep->tb_top = -hh - kSheepTouchMargin;
    sheep->tb_right = hw + kSheepTouchMargin;
    sheep->tb_bottom = hh + kSheepTouchMargin;
    if (tc::Skeleton* sk = tc::skeleton_of(*sheep)) sk->set_animation(0, "idle");
  }
}

void obj_sheep_controller::on_cleanup() { phys.reset(); }

void obj_sheep::on_create() { image_speed = 1; }

// Scales and turns the four corners, then returns the upright rectangle around them, so the touch
// area grows as the sheep turns: a 140 unit square at 45 degrees gives one about 198 wide.
tc::HitRect obj_sheep::mt_bbox() const {
  const double r = image_angle * tc::kRadPerDegree;
  const double cs = std::cos(r), sn = std::sin(r);
  const double lx[4] = {tb_left, tb_right, tb_right, tb_left};
  const double ly[4] = {tb_top, tb_top, tb_bottom, tb_bottom};
  // Starts inside out so that the first corner replaces all four limits.
  tc::HitRect out{1e300, 1e300, -1e300, -1e300};
  for (int k = 0; k < 4; ++k) {
    const double sx = lx[k] * image_xscale, sy = ly[k] * image_yscale;
    const double px = x + cs * sx + sn * sy;
    const double py = y - sn * sx + cs * sy;
    out.left = std::min(out.left, px);
    out.right = std::max(out.right, px);
    out.top = std::min(out.top, py);
    out.bottom = std::max(out.bottom, py);
  }
  return out;
}

void obj_sheep::on_mt_press() {
  const double px = mt_mouse_x, py = mt_mouse_y;
  if (auto rainbow = tc::world().first<obj_menu_rainbow>()) {
    // The edge itself counts as rainbow, matching the rainbow's own reach test, so one tap does
    // not act on both.
    if (tc::approx_le(tc::point_distance(rainbow->x, rainbow->y, px, py), rainbow->max_radius))
      return;
  }
  // The push grows with the finger's distance from the origin: 10 units to its left gives 200 to
  // the right, and a tap exactly on it gives none.
  if (tc::PhysicsWorld* phys = menu_physics())
    phys->apply_impulse(*this, px, py, (x - px) * kSheepPush, (y - py) * kSheepPush);
  if (global.sound) snd("snd_no_money", 0, 10);
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) sk->set_animation(0, "tap", false);
}

void obj_sheep::on_animation_end(int track, const std::string& animation) {
  // Other endings are ignored, so idle is not restarted by its own end.
  if (track != 0 || animation != "tap") return;
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) sk->set_animation(0, "idle");
}

}  // namespace game
