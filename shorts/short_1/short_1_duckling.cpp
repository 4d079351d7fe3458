/*
 * Moves one duckling through swimming, being dragged, gliding and resting at the mother. A press
 * sets md and on_step() then follows the finger; release() judges the drop and either lets it swim
 * on or starts a glide, whose end on_path_end() reads from `going`. At most one of md, move and
 * going drives the position at a time, so a new state has to clear the others. A duckling that
 * comes home starts the mother's welcome and recounts the score for the controller.
 */
#include <algorithm>
#include <cmath>

#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "game/globals.h"
#include "platform/motion/path.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/short_1/short_1.h"

namespace game {

TC_REGISTER_KIND(obj_short_1_duckling);

namespace {

constexpr const char* kDucklingSkeleton = "shorts/short_1/duckling.json";
constexpr double kGrid = 10;
constexpr double kArrived = 1;

int depth_for(double y) { return -static_cast<int>(std::lround(y)); }

// The grid value nearest to v among first + kGrid * k (k >= 1) that stay below `limit`;
// on a tie the smaller one.
double nearest_on_grid(double first, double limit, double v) {
  // With first 100 and limit 170 the candidates are 110 to 160: 134 gives 130, 90 gives 110 and
  // 400 gives 160. For 135 both 130 and 140 are 5 away, and the strict comparison below keeps 130.
  double best = first + kGrid;
  double best_d = std::fabs(v - best);
  for (double g = first + 2 * kGrid; tc::approx_lt(g, limit); g += kGrid) {
    const double d = std::fabs(v - g);
    if (tc::approx_lt(d, best_d)) {
      best = g;
      best_d = d;
    }
  }
  return best;
}

}  // namespace

Band water_band() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  return {fw.g_x - 187 * s, fw.g_y + 28 * s, fw.g_x + 69 * s, fw.g_y + 98 * s};
}

Band mother_rect() {
  const FrameworkGlobals& fw = framework_global();
  return {fw.g_x + 133, fw.g_y - 52, fw.g_x + 293, fw.g_y + 68};
}

// The grid starts one step inside the band and stops short of its far edge. At scale 1 the band is
// 70 high, so the rows are top + 10 to top + 60, and a duckling sent back lands clear of the
// edges.
Point return_point(double px, double py) {
  const Band b = water_band();
  return {nearest_on_grid(b.left, b.right, px), nearest_on_grid(b.top, b.bottom, py)};
}

void obj_short_1_duckling::set_up(int number, int colour, int facing) {
  num = number;
  col = colour;
  dir = facing;
  // Seven ducklings share one skeleton: one that failed to load is not asked for six times more.
  const int held = named_picture("spr_short_1_duckling");
  if (held >= 0 && held == fallback_picture()) {
    sprite_index = held;
    tc::set_skeleton(*this, tc::fallback_skeleton(kDucklingSkeleton));
  } else {
    take_skeleton(*this, kDucklingSkeleton, "spr_short_1_duckling");
  }
  play_animation(*this, "static_idle");
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) sk->set_slot_colour("slot1_6", col);
  const double s = global.g_scale;
  image_xscale = s * facing;
  image_yscale = s;
  // On an ordinary start the touch comes later, from enable_play_objects().
  mt_enable = global.is_game_restart == 1 ? 1 : 0;
}

bool obj_short_1_duckling::is_target() const { return same_colour(col, global.short_color); }

void obj_short_1_duckling::on_alarm(int n) {
  if (n != 0 || done == 1) return;
  move = 1;
  play_animation(*this, "idle");
}

void obj_short_1_duckling::on_mt_press() {
  bool dragging = false;
  tc::world().for_each<obj_short_1_duckling>([&](obj_short_1_duckling& d) {
    if (d.md == 1) dragging = true;
  });
  // One duckling is held at a time. The pool still ties the second finger to this one, but md
  // stays 0, so lifting that finger does nothing.
  if (dragging) return;
  hide_short_help_hand();
  md = 1;
  // Keeps the grip point, so the duckling does not jump to the finger: pressed at 500 with x 512
  // the offset is 12, and a finger at 530 puts it at 542.
  md_x = x - mt_mouse_x;
  md_y = y - mt_mouse_y;
  play_animation(*this, "static_idle");
  move = 0;
  start_xx = x;
  start_yy = y;
  depth = -999;
  // Cancels the delayed start from start_scene(), which would otherwise set it swimming under the
  // finger.
  alarm[0] = -1;
  tc::path_end(*this);
  going = 0;
}

void obj_short_1_duckling::on_mt_global_release() {
  if (md == 1) release();
}

// Holds the visible box, not the origin, inside the scene. Each shift moves the box, so it is
// measured again before the next edge. A box top 20 above the limit moves y down by 20. If the box
// cannot fit, the later test wins: bottom over top, right over left.
void obj_short_1_duckling::keep_in_drag_bounds() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  const double bottom = kSceneTop + 2 * kSceneHalf * s;
  const double left = fw.g_x - kSceneHalf * s, right = fw.g_x + kSceneHalf * s;
  tc::HitRect b = mt_bbox();
  if (b.empty()) return;
  if (b.top < kDragTopLimit) y += kDragTopLimit - b.top;
  b = mt_bbox();
  if (b.bottom > bottom) y -= b.bottom - bottom;
  b = mt_bbox();
  if (b.left < left) x += left - b.left;
  b = mt_bbox();
  if (b.right > right) x -= b.right - right;
}

void obj_short_1_duckling::on_step() {
  if (md == 1) {
    x = mt_mouse_x + md_x;
    y = mt_mouse_y + md_y;
    keep_in_drag_bounds();
    cnt = std::min(cnt + kDragLiftStep, kDragLiftMax);
    return;
  }
  cnt = 0;
  if (move != 1) return;
  const Band b = water_band();
  x = std::clamp(x + kSwimStep * dir, b.left, b.right);
  // dir is set outright, not negated, so a duckling resting on an edge cannot flip back and forth.
  if (tc::approx_le(x, b.left)) dir = 1;
  if (tc::approx_ge(x, b.right)) dir = -1;
}

void obj_short_1_duckling::glide_to(double tx, double ty) {
  tc::Path p;
  p.add_point(x, y);
  p.add_point(tx, ty);
  tc::path_start(*this, p, kDuckPathSpeed, tc::PathEnd::Stop, true);
}

// Judges the drop by the duckling's own x and y, the mother's rectangle before the water. Each
// right drop adds a third of koef and each wrong one on her takes a third away; a drop elsewhere
// costs nothing. Touch goes off first and comes back only once the duckling is in the water again,
// so a glide cannot be grabbed.
void obj_short_1_duckling::release() {
  md = 0;
  mt_enable = 0;
  obj_short_1_contr* c = short_1_controller();
  // After the game is over a drop moves nothing on the score.
  const bool scoring = c && c->finish_g == 0;
  const bool on_mother = mother_rect().contains(x, y);
  if (on_mother && is_target() && c && !c->targ_coords.empty()) {
    // Set at the drop, not on arrival, so the hint passes over a duckling still on its way home.
    done = 1;
    if (scoring) c->f_koef += c->koef / kTargetDucklings;
    const Point home = c->targ_coords.front();
    c->targ_coords.erase(c->targ_coords.begin());
    targ_xx = home.x;
    targ_yy = home.y;
    going = 2;
    glide_to(targ_xx, targ_yy);
  } else {
    if (on_mother) {
      snd(snd_short_1_wrong);
      if (scoring) c->f_koef -= c->koef / kTargetDucklings;
    }
    if (!on_mother && water_band().contains(x, y)) {
      depth = depth_for(y);
      if (fin == 0) mt_enable = 1;
      play_animation(*this, "idle");
      move = 1;
    } else {
      const Point r = return_point(x, y);
      start_xx = r.x;
      start_yy = r.y;
      going = 1;
      glide_to(start_xx, start_yy);
    }
  }
  if (c) c->arm_idle_hint(kDuckHintSeconds);
}

void obj_short_1_duckling::on_path_end() {
  const int was = going;
  going = 0;
  if (was == 1 && std::hypot(x - start_xx, y - start_yy) <= kArrived) {
    depth = depth_for(y);
    if (fin == 0) mt_enable = 1;
    play_animation(*this, "action", /*loop=*/false);
    snd(snd_short_1_splash);
  } else if (was == 2 && std::hypot(x - targ_xx, y - targ_yy) <= kArrived) {
    arrive_home();
  }
}

// Counts afresh instead of adding one, so a repeated arrival cannot inflate answ_cnt. Since done
// is set at the drop, a duckling still gliding home is counted as well.
void obj_short_1_duckling::arrive_home() {
  depth = -2;
  image_xscale = -global.g_scale;
  obj_short_1_contr* c = short_1_controller();
  if (c) {
    if (obj_short_1_duck* d = c->duck.get()) play_animation(*d, "action", false);
    if (obj_short_1_duck_back* d = c->duck_back.get()) play_animation(*d, "action", false);
  }
  snd(snd_short_1_home);
  int home = 0;
  tc::world().for_each<obj_short_1_duckling>([&](obj_short_1_duckling& d) {
    if (d.done != 1) return;
    play_animation(d, "action_2", false);
    ++home;
  });
  if (c) c->answ_cnt = home;
}

void obj_short_1_duckling::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  if (animation == "action") {
    play_animation(*this, "idle");
    move = 1;
  } else if (animation == "action_2") {
    play_animation(*this, "static_idle");
  }
}

void obj_short_1_duckling::on_draw() {
  if (md != 1 || cnt <= 0) {
    draw_self();
    return;
  }
  const double at = y;
  // Only the picture rises. y is put back at once, so the drag bounds and the drop test work with
  // the unlifted position.
  y -= cnt;
  draw_self();
  y = at;
}

tc::HitRect obj_short_1_duckling::mt_bbox() const {
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) {
    if (std::optional<tc::Box> b = sk->bounds(tc::placement_of(*this)))
      return {b->left, b->top, b->right, b->bottom};
  }
  return Touchable::mt_bbox();
}

}  // namespace game
