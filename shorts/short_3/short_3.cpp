/*
 * Drives a bird that the child drags onto an egg, and the hatching that decides the game. The
 * bird's stage says who moves it: random flight legs use speed and direction, the return and the
 * approach to an egg use a path, and a held bird follows the finger, so each change of stage stops
 * the movement before it. On the egg, animation ends lead from landing through resting to the
 * verdict, which starts the egg's hatching. The end of that animation raises the game-over event
 * on the controller.
 */
#include "shorts/short_3/short_3.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/motion/path.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(3, obj_short_3_contr);
TC_REGISTER_KIND(obj_short_3_bird);
TC_REGISTER_KIND(obj_short_3_nest);

namespace {

constexpr double kHatchingWeight = 0.7;
constexpr double kBirdStartRise = 112;  // room units at every scale
constexpr double kEggFirstDx = -109;    // times g_scale
constexpr double kEggStep = 135;        // room units at every scale
constexpr double kEggDy = 49;           // times g_scale
constexpr double kLandingDy = -45;      // times g_scale
constexpr double kLandingShift = 2;     // outer eggs, room units
constexpr double kEggBoxLeft = -50, kEggBoxTop = -60, kEggBoxRight = 50, kEggBoxBottom = 40;
constexpr float kSoftEdge = 5;
constexpr int kRestingLoops = 2;

// Gives null when the room holds no controller, so callers test the result.
obj_short_3_contr* room_controller() { return tc::world().first<obj_short_3_contr>().get(); }

// Shared by bird and egg. The clip has to come off the renderer afterwards, or later drawing would
// be cut as well.
void draw_clipped(tc::Instance& inst) {
  clip_to_scene_square(kSceneHalf, kSoftEdge);
  inst.draw_self();
  tc::renderer().reset_shader();
}

void stop_sound(const char* name) {
  if (tc::SoundAsset a = tc::audio().lookup(name)) tc::audio().stop(a);
}

double band_bottom() { return framework_global().g_y + kBandBottom * global.g_scale; }

}  // namespace

// ---- bird ----

void obj_short_3_bird::on_create() {
  take_skeleton(*this, kBirdSkeleton, "spr_short_3_big_bird");
  set_animation("start");
  // Still on its first frame until the intro wakes it.
  image_speed = 0;
  image_xscale = image_yscale = global.g_scale;
  // After a restart the bird can be picked up at once; otherwise it waits for enable_play_objects.
  mt_enable = global.is_game_restart == 1 ? 1 : 0;
  stage = kBirdStill;
}

const std::string& obj_short_3_bird::animation() const { return animation_of(*this); }

void obj_short_3_bird::set_animation(const std::string& name, bool loop) {
  play_animation(*this, name, loop);
}

void obj_short_3_bird::start() {
  image_speed = 1;
  // A replay's bird may already be in the child's hand.
  if (stage == kBirdStill) set_animation("start");
}

void obj_short_3_bird::new_flight_leg() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  tc::Random& rng = tc::rng();
  // Picks a whole number inside the range by rounding its ends inward: 10.4 to 20.7 draws with the
  // bounds 11 and 20. A range with no whole number in it, such as 10.2 to 10.8, gives the rounded
  // low end, 10.
  const auto pick = [&rng](double lo, double hi) {
    const double a = std::ceil(lo), b = std::floor(hi);
    return b < a ? std::round(lo) : static_cast<double>(rng.int_range(
                                        static_cast<int64_t>(a), static_cast<int64_t>(b)));
  };
  targ_x = pick(fw.g_x + kBandLeft * s, fw.g_x + kBandRight * s);
  targ_y = pick(fw.g_y + kBandTop * s, fw.g_y + kBandBottom * s);
  // Ends a line still being flown, so that path and speed do not move the bird together.
  tc::path_end(*this);
  const double dx = targ_x - x, dy = targ_y - y;
  const double d = std::hypot(dx, dy);
  // Speed grows with distance, so a long leg and a short one take about the same number of frames,
  // kLegDivisor / kLegFactor.
  speed = d / kLegDivisor * kLegFactor;
  // Room y grows downward while angles count upward, hence -dy: a target straight above gives 90
  // degrees. A leg of zero length gets direction 0 and speed 0.
  direction = d > 0 ? std::atan2(-dy, dx) * 180 / std::numbers::pi : 0;
  stage = kBirdFlying;
}

// Callers set stage before this, because on_path_end reads it to tell a landing from a return.
// Speed is zeroed so that the path alone moves the bird.
void obj_short_3_bird::fly_line_to(double tx, double ty) {
  speed = 0;
  targ_x = tx;
  targ_y = ty;
  tc::Path p;
  p.add_point(x, y);
  p.add_point(tx, ty);
  tc::path_start(*this, p, kLineSpeed, tc::PathEnd::Stop, true);
}

void obj_short_3_bird::on_step() {
  if (stage == kBirdStill) return;
  // Arrival is a radius, not an exact match, since a step can carry the bird past the point. Lines
  // flown on a path end in on_path_end instead.
  if (stage == kBirdFlying && std::hypot(targ_x - x, targ_y - y) < kLegArrived) {
    speed = 0;
    new_flight_leg();
  }
  obj_drag::on_step();
}

void obj_short_3_bird::on_mt_press() {
  obj_drag::on_mt_press();
  hide_short_help_hand();
  // The finger alone moves a bird that is taken off a line.
  tc::path_end(*this);
  speed = 0;
  stage = kBirdHeld;
  // Where a bird dropped below the flight band flies back to.
  last_x = x;
  last_y = y;
  set_animation("idle_tap");
  stop_sound(snd_short_3_flying);
  snd(snd_short_3_pick_up);
}

void obj_short_3_bird::on_mt_global_release() {
  // Read before the base handler runs, so a change to md there cannot hide that this bird was
  // being held.
  const bool held = md == 1;
  obj_drag::on_mt_global_release();
  if (!held || stage != kBirdHeld) return;
  const tc::HitRect drop{x - kDropHalf, y - kDropHalf, x + kDropHalf, y + kDropHalf};
  obj_short_3_nest* found = nullptr;
  if (obj_short_3_contr* c = room_controller()) {
    // Boxes that merely touch count as a hit, and if the drop square meets two eggs, the earlier
    // one in the array wins.
    for (auto& r : c->eggs) {
      obj_short_3_nest* e = r.get();
      if (!e) continue;
      const tc::HitRect b = e->box();
      if (drop.left <= b.right && b.left <= drop.right && drop.top <= b.bottom &&
          b.top <= drop.bottom) {
        found = e;
        break;
      }
    }
  }
  if (!found) {
    set_animation("idle");
    snd(snd_short_3_flying, 1);
    // Below the band the bird returns to where it was picked up; anywhere else it flies on from
    // the spot where it was let go.
    if (y > band_bottom()) {
      stage = kBirdBack;
      fly_line_to(last_x, last_y);
    } else {
      new_flight_leg();
    }
    if (obj_short_3_contr* c = room_controller()) c->arm_idle_hint(12);
    return;
  }
  // Kept for verdict, which needs the egg long after this call has returned.
  egg = tc::ref_cast<obj_short_3_nest>(found->self());
  stage = kBirdToEgg;
  // Egg 1, the middle one, is landed on at its centre; on the others the bird comes down 2 room
  // units to the right.
  const double shift = found->num == 1 ? 0 : kLandingShift;
  fly_line_to(found->x + shift, framework_global().g_y + kLandingDy * global.g_scale);
}

void obj_short_3_bird::on_path_end() {
  // The end of a return line simply resumes the random flight.
  if (stage != kBirdToEgg) {
    new_flight_leg();
    return;
  }
  set_animation("land_on_egg");
  stop_sound(snd_short_3_flying);
  snd(snd_short_3_landing);
  // Up to here the bird could be caught again on its way to the egg. From the landing on, the
  // choice is final.
  mt_enable = 0;
  hide_help();
}

void obj_short_3_bird::verdict() {
  obj_short_3_nest* e = egg.get();
  // An egg that no longer exists counts as a wrong one.
  const bool chick = e && e->is_target();
  set_animation(chick ? "action2" : "action1", false);
  snd(chick ? snd_short_3_chick : snd_short_3_flytrap);
  if (e) e->hatch(chick);
}

void obj_short_3_bird::on_animation_end(int track, const std::string& anim) {
  if (track != 0) return;
  if (anim == "start") {
    set_animation("idle");
    snd(snd_short_3_flying, 1);
    new_flight_leg();
  } else if (anim == "land_on_egg") {
    set_animation("idle_on_egg");
  } else if (anim == "idle_on_egg") {
    // "idle_on_egg" repeats, and each finished loop counts. The test for equality lets the verdict
    // fire at the count of 2 and not again.
    if (++cnt == kRestingLoops) verdict();
  } else if (anim == "action1" || anim == "action2") {
    // From here on the controller's ref to the bird can yield null, which is why its methods test
    // it first.
    tc::destroy(self());
  }
}

void obj_short_3_bird::on_draw() { draw_clipped(*this); }

// The touch area follows the skeleton's current pose; the base box serves when there are no bounds
// to take.
tc::HitRect obj_short_3_bird::mt_bbox() const {
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) {
    if (std::optional<tc::Box> b = sk->bounds(tc::placement_of(*this)))
      return {b->left, b->top, b->right, b->bottom};
  }
  return obj_drag::mt_bbox();
}

// ---- egg ----

void obj_short_3_nest::on_create() {
  image_speed = 0;
  image_xscale = image_yscale = global.g_scale;
}

void obj_short_3_nest::dress(int number, int colour) {
  num = number;
  col = colour;
  take_skeleton(*this, kEggSkeleton, "spr_short_3_egg_" + std::to_string(number));
  // Colouring needs the skeleton in place, so it comes after take_skeleton.
  if (tc::Skeleton* s = tc::skeleton_of(*this)) s->set_slot_colour_prefix("slot1", col, 1);
}

tc::HitRect obj_short_3_nest::box() const {
  // A mirrored egg has a negative x scale, which swaps its sides: at x 100 and scale -1, x1 is 150
  // and x2 is 50. Taking min and max restores left 50 and right 150, which the overlap test in the
  // bird's release needs.
  const double x1 = x + kEggBoxLeft * image_xscale, x2 = x + kEggBoxRight * image_xscale;
  const double y1 = y + kEggBoxTop * image_yscale, y2 = y + kEggBoxBottom * image_yscale;
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

bool obj_short_3_nest::is_target() const { return same_colour(col, global.short_color); }

const std::string& obj_short_3_nest::animation() const { return animation_of(*this); }

void obj_short_3_nest::hatch(bool chick) {
  play_animation(*this, chick ? "birdie_action" : "flytrap_action", false);
  // The egg has stood at speed 0 since on_create, so the animation needs this to run and reach its
  // end.
  image_speed = 1;
}

void obj_short_3_nest::on_animation_end(int track, const std::string& anim) {
  if (track != 0) return;
  const bool flytrap = anim == "flytrap_action";
  if (!flytrap && anim != "birdie_action") return;
  // The track holds its last frame; nothing more moves in the egg.
  image_speed = 0;
  obj_short_3_contr* c = room_controller();
  if (!c) return;
  // Set before the event is raised, so that its handler finds the lowered value.
  if (flytrap) c->f_koef = 0;
  c->event_user(kUserGameOver);
}

void obj_short_3_nest::on_draw() { draw_clipped(*this); }

// ---- controller ----

std::string obj_short_3_contr::intro_line_name() {
  return "shorts_g3_p1_" + global.short_color_name;
}
std::string obj_short_3_contr::task_line_name() {
  return "shorts_g3_p2_" + global.short_color_name;
}

void obj_short_3_contr::on_create() {
  open_short("color_hatching", kHatchingWeight, kHatchingWeight);
  intro_line = intro_line_name();
  task_start = TaskStart::task_line;
  task_line = task_line_name();
  hint_repeat_seconds = 14;
  spr_bg = load_sprite("spr_short_3_bg", kShort3Backdrop);
  snd(snd_short_3_ambience, 1);

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  bird = tc::create<obj_short_3_bird>(fw.g_x, fw.g_y - kBirdStartRise, kBirdDepth);

  forbidden_colors = {kBrown, kBlack};
  make_colors_list(2, 1);
  // Shuffled so that the target colour has no fixed place among the eggs.
  tc::rng().shuffle(colors_list);
  for (int i = 0; i < kEggCount; ++i) {
    // The first offset scales but the step does not: at a g_scale of 1 the first three eggs stand
    // at -109, 26 and 161 from the centre.
    auto e = tc::create<obj_short_3_nest>(fw.g_x + kEggFirstDx * s + kEggStep * i,
                                          fw.g_y + kEggDy * s, kEggDepth);
    if (obj_short_3_nest* n = e.get()) {
      // Mirrors the middle egg; box() allows for the negative scale.
      if (i == 1) n->image_xscale = -s;
      const size_t at = static_cast<size_t>(i);
      // If the list is shorter than the row of eggs, the rest get a fixed colour instead of a read
      // past its end.
      n->dress(i, at < colors_list.size() ? colors_list[at] : 16777215);
    }
    eggs[i] = e;
  }
  create_hand(-s, s);
}

void obj_short_3_contr::on_alarm(int n) {
  if (n == kAlarmTaskStart) {
    const obj_short_3_bird* b = bird.get();
    // Drops the spoken task once the bird is bound for an egg or gone, as the choice is already
    // made. The stage stays kBirdToEgg through landing and verdict, so this holds until the bird
    // is destroyed.
    if (!b || b->stage == kBirdToEgg) return;
  }
  ShortController::on_alarm(n);
}

void obj_short_3_contr::on_draw() {
  ShortController::on_draw();
  draw_backdrop(spr_bg);
}

void obj_short_3_contr::enable_play_objects() {
  if (obj_short_3_bird* b = bird.get()) b->mt_enable = 1;
}

void obj_short_3_contr::start_scene() {
  if (obj_short_3_bird* b = bird.get()) b->start();
}

void obj_short_3_contr::idle_hint() {
  obj_short_3_bird* b = bird.get();
  if (!b) return;
  for (auto& r : eggs) {
    const obj_short_3_nest* e = r.get();
    if (!e || !e->is_target()) continue;
    // The hand goes from the bird's position at this moment to the first egg in the target colour.
    // With no such egg the hint does nothing.
    call_short_help_hand(task_line_name(), b->x, b->y, e->x, e->y);
    return;
  }
}

}  // namespace game
