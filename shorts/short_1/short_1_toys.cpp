// The bath's toys: the tap, the soap and the foam bubbles. They answer touches from the
// room's first frame, before the ducklings do, and after the game is over.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "curriculum/short_canvas.h"
#include "curriculum/short_globals.h"
#include "game/globals.h"
#include "platform/audio/audio.h"
#include "platform/runtime/random.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shorts/short_1/short_1.h"

namespace game {

TC_REGISTER_KIND(obj_short_1_water);
TC_REGISTER_KIND(obj_short_1_soap);
TC_REGISTER_KIND(obj_short_1_foam);

namespace {

// Negated so that whatever stands lower on screen gets the smaller depth: y 412.6 gives -413.
int depth_for(double y) { return -static_cast<int>(std::lround(y)); }

void stop_sound(const char* name) {
  if (tc::SoundAsset a = tc::audio().lookup(name)) tc::audio().stop(a);
}

// The fallback serves both an instance without a skeleton and a skeleton that reports no bounds.
tc::HitRect skeleton_box(const tc::Instance& i, tc::HitRect fallback) {
  if (tc::Skeleton* sk = tc::skeleton_of(i)) {
    if (std::optional<tc::Box> b = sk->bounds(tc::placement_of(i)))
      return {b->left, b->top, b->right, b->bottom};
  }
  return fallback;
}

// Farther from a duckling's position than this (times g_scale), a point is off its box.
constexpr double kNearDuckling = 80;

int sign_of(int v) { return (v > 0) - (v < 0); }

constexpr int kPopWhite = 16777215;
constexpr int kPopFoam = 16776405;

// The burst of a popping bubble: drops of foam that each leave a fading ring.
struct PopParticles {
  tc::ParticleType ring, burst;
  PopParticles() {
    ring.shape = tc::ParticleShape::Ring;
    ring.set_size(0.1, 0.2);
    ring.colours = {kPopWhite, kPopFoam, kPopFoam};
    ring.alphas = {1, 0};
    ring.set_speed(1, 1);
    ring.set_direction(0, 180, 0, 10);
    ring.set_life(20, 30);
    burst.shape = tc::ParticleShape::Disk;
    burst.set_size(0.2, 0.3);
    burst.colours = {kPopWhite, kPopFoam};
    burst.alphas = {0.2, 0.7, 0.1};
    burst.set_speed(2, 4);
    burst.set_direction(0, 180);
    burst.set_life(2, 6);
    // Points at the ring member of this same object, so a copy of PopParticles would still name
    // the original's ring; pop_particles() therefore shares one static by reference.
    burst.death_type = &ring;
    burst.death_count = 1;
  }
};

const PopParticles& pop_particles() {
  static const PopParticles p;
  return p;
}

}  // namespace

// ---- tap ----

void obj_short_1_water::on_create() {
  take_skeleton(*this, "shorts/short_1/water.json", "spr_short_1_water");
  play_animation(*this, "static_idle");
  image_xscale = image_yscale = global.g_scale;
}

// `press` locks the tap until the opening or closing animation ends, so a touch in between is
// dropped. `action` is 1 while the tap runs and decides which way this press turns it.
void obj_short_1_water::on_mt_press() {
  if (press == 1) return;
  press = 1;
  if (action == 0) {
    play_animation(*this, "start", false);
    snd(snd_short_1_tap_open);
  } else {
    stop_sound(snd_short_1_water_idle);
    play_animation(*this, "end", false);
    snd(snd_short_1_tap_close);
  }
  if (obj_short_1_contr* c = short_1_controller()) c->arm_idle_hint(kDuckHintSeconds);
}

// The state flips here and not at the press: "start" must finish before the tap counts as running,
// and "end" before it can be opened again. The running sound begun here lasts until the closing
// press stops it.
void obj_short_1_water::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  if (animation == "start") {
    play_animation(*this, "idle");
    press = 0;
    action = 1;
    snd(snd_short_1_water_idle, 1);
  } else if (animation == "end") {
    play_animation(*this, "static_idle");
    press = 0;
    action = 0;
  }
}

tc::HitRect obj_short_1_water::mt_bbox() const { return skeleton_box(*this, Touchable::mt_bbox()); }

// ---- soap ----

void obj_short_1_soap::on_create() {
  take_skeleton(*this, "shorts/short_1/soap.json", "spr_short_1_soap");
  play_animation(*this, "idle");
  image_xscale = image_yscale = global.g_scale;
}

void obj_short_1_soap::on_mt_press() {
  if (press == 1) return;
  press = 1;
  play_animation(*this, "action", false);
  stop_sound(snd_short_1_foam);
  snd(snd_short_1_foam);
  // The bubble comes from the alarm, part of the way from the press, while `press` is cleared
  // separately by the end of "action".
  alarm[0] = kSoapBubbleDelay;
}

void obj_short_1_soap::on_alarm(int n) {
  if (n != 0) return;
  int seen = 0, live = 0;
  tc::world().for_each<obj_short_1_foam>([&](obj_short_1_foam& f) {
    // The third bubble visited is told to pop, making room for the new one. Popped bubbles stay
    // instances until their own alarm, so they are counted too: if the third is already popped,
    // none is retired this time.
    if (++seen == 3 && f.popped == 0) f.destroy = 1;
  });
  tc::world().for_each<obj_short_1_foam>([&](obj_short_1_foam& f) {
    if (f.live()) ++live;
  });
  // At the limit no bubble is made and the idle hint is not put off either.
  if (live >= kFoamMaxLive) return;
  obj_short_1_contr* c = short_1_controller();
  if (!c) return;
  c->make_soap_bubble(x + kSoapBubbleOffset, y, depth - 1);
  c->arm_idle_hint(kDuckHintSeconds);
}

void obj_short_1_soap::on_animation_end(int track, const std::string& animation) {
  if (track != 0 || animation != "action") return;
  play_animation(*this, "idle");
  press = 0;
}

tc::HitRect obj_short_1_soap::mt_bbox() const { return skeleton_box(*this, Touchable::mt_bbox()); }

// ---- foam ----

void obj_short_1_foam::set_up(int picture, double heading, double speed, bool full) {
  sprite_index = picture;
  foam_arr = {x, y, heading, speed};
  const Band b = water_band();
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  bf_left = fw.g_x - 207 * s;
  bf_right = fw.g_x + 103 * s;
  bf_top = b.top;
  bf_bott = b.bottom;
  image_xscale = image_yscale = full ? s : 0;
  particle_depth = depth;
}

void obj_short_1_foam::one_step() {
  // Headings are in degrees, counted upwards from the right, hence the minus on y: heading 90 at
  // speed 0.4 lifts the bubble by 0.4.
  const double h = foam_arr.heading * std::numbers::pi / 180;
  foam_arr.x = std::clamp(foam_arr.x + foam_arr.speed * std::cos(h), bf_left, bf_right);
  foam_arr.y = std::clamp(foam_arr.y - foam_arr.speed * std::sin(h), bf_top, bf_bott);
}

// The order matters: a pending pop runs first, even while the canvas holds everything else still
// or the bubble is still growing. Only a full-sized bubble wanders and meets things.
void obj_short_1_foam::on_step() {
  if (destroy == 1 && popped == 0) {
    pop();
    return;
  }
  if (popped == 1) return;
  if (obj_short_canvas* c = tc::world().first<obj_short_canvas>().get())
    if (c->state != 1) return;
  const double s = global.g_scale;
  // Growth to g_scale 0.75 takes eight steps, seven of 0.1 and a last one cut short by the min.
  if (tc::approx_lt(image_xscale, s)) {
    image_xscale = image_yscale = std::min(image_xscale + 0.1, s);
    return;
  }
  tc::Random& rng = tc::rng();
  const double h = foam_arr.heading * std::numbers::pi / 180;
  // Meetings and edges are tested at a point 10 room units ahead of the bubble, taken before this
  // frame's move.
  const double px = foam_arr.x + 10 * std::cos(h), py = foam_arr.y - 10 * std::sin(h);
  int r = static_cast<int>(rng.int_range(-10, 10));

  obj_short_1_duckling* duck_met = nullptr;
  tc::world().for_each<obj_short_1_duckling>([&](obj_short_1_duckling& d) {
    // Far ones are passed over before their skeleton's bounds are asked for.
    if (duck_met || std::fabs(d.x - px) > kNearDuckling * s || std::fabs(d.y - py) > kNearDuckling * s)
      return;
    if (d.mt_bbox().contains(px, py)) duck_met = &d;
  });
  bool foam_met = false;
  // A duckling takes precedence; other bubbles are looked at only when none was met.
  if (!duck_met) {
    tc::world().for_each<obj_short_1_foam>([&](obj_short_1_foam& f) {
      if (&f != this && f.popped == 0 && f.mt_bbox().contains(px, py)) foam_met = true;
    });
  }
  const bool met = duck_met || foam_met;

  // Only the first frame of a meeting turns the bubble round: heading 30 with r 5 becomes -145.
  // `meeting` then stays 1 until the point ahead is clear, otherwise the bubble would flip back
  // and forth on the spot. The second counted meeting with a duckling whose md is 0 marks a
  // visible bubble to pop on its next step.
  if (met && meeting == 0) {
    meeting = 1;
    if (duck_met && duck_met->md == 0) ++cnt_meeting;
    if (cnt_meeting > 1 && visible && destroy == 0) destroy = 1;
    foam_arr.speed = 0.4;
    foam_arr.heading = foam_arr.heading - 180 + r;
    one_step();
  } else if (meeting == 1) {
    one_step();
    const bool inside = px >= bf_left && px <= bf_right && py >= bf_top && py <= bf_bott - 20;
    // The turn is never zero, so a bubble at the edge keeps turning until it faces inwards: r 3
    // adds 9, r -3 adds -5 and r 0 adds 2.
    if (!inside) foam_arr.heading += r + sign_of(r) * 4 + 2;
    if (!met) meeting = 0;
  } else {
    r = static_cast<int>(rng.int_range(-4, 4));
    const bool inside = px >= bf_left + 10 && px <= bf_right - 10 && py >= bf_top + 10 &&
                        py <= bf_bott - 10;
    if (!inside) foam_arr.heading += r + sign_of(r) * 4 + 2;
    foam_arr.speed = std::clamp(foam_arr.speed + rng.real_range(-0.03, 0.03), 0.1, 0.4);
    one_step();
  }
  x = foam_arr.x;
  y = foam_arr.y;
  depth = depth_for(y);
}

void obj_short_1_foam::on_mt_press() {
  if (!live()) return;
  // Only marks the bubble; on_step() does the popping, as it does for the soap's and the
  // ducklings' marks.
  destroy = 1;
  if (obj_short_1_contr* c = short_1_controller()) c->arm_idle_hint(kDuckHintSeconds);
}

// The bubble hides and stops taking touches at once, but the instance lives on for kFoamPopFrames
// because it owns the particle system that draws the burst.
void obj_short_1_foam::pop() {
  if (popped == 1) return;
  popped = 1;
  mt_enable = 0;
  visible = false;
  parts = std::make_unique<tc::ParticleSystem>();
  parts->draw_at_depth(particle_depth);
  parts->burst_region(x - 8, y - 8, x + 8, y, tc::RegionShape::Rectangle,
                      tc::Distribution::Linear, pop_particles().burst, 20);
  snd(snd_short_1_pop);
  alarm[0] = kFoamPopFrames;
}

void obj_short_1_foam::on_alarm(int n) {
  if (n == 0) tc::destroy(self());
}

// `parts` is null for a bubble removed without popping. Otherwise the drawing at depth is ended
// before the system is freed.
void obj_short_1_foam::on_cleanup() {
  if (parts) parts->stop_drawing_at_depth();
  parts.reset();
}

}  // namespace game
