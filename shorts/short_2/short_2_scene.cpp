// The cauldron, the fire under it, and the two toys beside it.
#include "curriculum/colour_table.h"
#include "curriculum/short_controller.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/short_2/short_2.h"

namespace game {

TC_REGISTER_KIND(obj_short_2_boiler);
TC_REGISTER_KIND(obj_short_2_fire);
TC_REGISTER_KIND(obj_short_2_bellows);
TC_REGISTER_KIND(obj_short_2_magic_ball);

namespace {

// A prefix, not a full name: each slot whose name starts with it takes the liquid's tint.
constexpr const char* kLiquidSlots = "slot9";
constexpr double kWoodDx = 2, kWoodDy = -8;  // room units, not scaled
constexpr double kBellowsHalfW = 70, kBellowsHalfH = 50;
constexpr double kBurstHalf = 8;

// Does nothing when the name has no loaded sound.
void stop_sound(const char* name) {
  if (tc::SoundAsset a = tc::audio().lookup(name)) tc::audio().stop(a);
}

}  // namespace

// ---- cauldron ----

void obj_short_2_boiler::on_create() {
  take_skeleton(*this, "shorts/short_2/boiler.json", "spr_short_2_boiler");
  play_animation(*this, "liquid");
  image_xscale = image_yscale = global.g_scale;
  // The liquid stands still until the controller's start_scene sets the speed to 1.
  image_speed = 0;
  spr_wood = load_sprite("spr_short_2_wood", "shorts/short_2/wood.png");
  tint(global.short_color);
}

void obj_short_2_boiler::tint(int colour) {
  if (tc::Skeleton* s = tc::skeleton_of(*this)) s->set_slot_colour_prefix(kLiquidSlots, colour);
}

void obj_short_2_boiler::take(const obj_short_2_item& bottle) {
  // The liquid shows the bottle that arrived last, not an earlier explosion's reset.
  alarm[0] = -1;
  // A second bottle may arrive while the first one's reaction still plays. It restarts the
  // reaction and overwrites correct, so the ending follows the last arrival.
  tint(bottle.col);
  play_animation(*this, "water_reaction", /*loop=*/false);
  snd(snd_short_2_reaction);
  correct = bottle.is_target() ? 1 : 0;
}

void obj_short_2_boiler::on_alarm(int n) {
  if (n == 0) tint(global.short_color);
}

void obj_short_2_boiler::on_animation_end(int, const std::string& animation) {
  obj_short_2_contr* c = short_2_controller();
  // Read when the animation ends, not when the bottle lands, so bottles counted in the meantime
  // are included.
  const bool all_in = c && c->correct_answ_cnt >= kTargetBottles;
  if (animation == "water_reaction") {
    // A fourth right bottle leads to the firework. If a wrong bottle already in flight lands after
    // it, correct is 0 and the explosion plays instead, yet the game still ends, because all_in
    // remains true.
    if (correct == 1 && all_in) {
      play_animation(*this, "firework", false);
      snd(snd_short_2_firework);
    } else if (correct == 0) {
      play_animation(*this, "explosion", false);
      snd(snd_short_2_explosion);
      // The wrong colour stays in the liquid for the first 40 steps after the explosion starts;
      // then on_alarm brings the target colour back.
      alarm[0] = kTintBackFrames;
    } else {
      play_animation(*this, "liquid");
      tint(global.short_color);
      // Needed even after a right bottle: an earlier wrong one may have locked the row, and if
      // this reaction replaced its own, no explosion will come to unlock it.
      if (c) c->set_bottles_touchable(true);
    }
  } else if (animation == "firework" || animation == "explosion") {
    // Both big endings return to the resting liquid. Then either the game ends or the bottles
    // locked by the wrong one come back into play.
    play_animation(*this, "liquid");
    if (!c) return;
    if (all_in)
      c->event_user(kUserGameOver);
    else
      c->set_bottles_touchable(true);
  }
}

void obj_short_2_boiler::on_draw() {
  // The wood is drawn first so that the cauldron covers it.
  if (picture_exists(spr_wood))
    tc::renderer().draw_sprite(spr_wood, 0, x + kWoodDx, y + kWoodDy, global.g_scale,
                               global.g_scale);
  draw_self();
}

// ---- fire ----

void obj_short_2_fire::on_create() {
  take_skeleton(*this, "shorts/short_2/fire.json", "spr_short_2_fire");
  next_anim = "idle_small_fire";
  // Played once rather than looped, so that each end reaches on_animation_end, where next_anim can
  // change the fire's size.
  play_animation(*this, next_anim, false);
  image_xscale = image_yscale = global.g_scale;
  image_speed = 0;
  snd(snd_short_2_fire1, 1);
}

// Each end plays next_anim. After a press on the bellows the small fire runs idle_small_fire,
// from_small_to_medium, idle_medium_fire, and then repeats the last one until another press. A
// growing animation also swaps the fire's sound and sets the idle that follows it. Names outside
// this chain are ignored.
void obj_short_2_fire::on_animation_end(int, const std::string& animation) {
  if (animation == "from_small_to_medium") {
    stop_sound(snd_short_2_fire1);
    snd(snd_short_2_fire2, 1);
    next_anim = "idle_medium_fire";
  } else if (animation == "from_medium_to_big") {
    stop_sound(snd_short_2_fire2);
    snd(snd_short_2_fire3, 1);
    next_anim = "idle_big_fire";
  } else if (animation != "idle_small_fire" && animation != "idle_medium_fire" &&
             animation != "idle_big_fire") {
    return;
  }
  play_animation(*this, next_anim, false);
}

// ---- bellows ----

void obj_short_2_bellows::on_create() {
  take_skeleton(*this, "shorts/short_2/bellows.json", "spr_short_2_bellows");
  play_animation(*this, "idle");
  image_xscale = image_yscale = global.g_scale;
}

tc::HitRect obj_short_2_bellows::mt_bbox() const {
  // Half sizes, scaled about the bellows' position: at a g_scale of 0.5 the box reaches 35 to each
  // side and 25 up and down.
  const double hw = kBellowsHalfW * global.g_scale, hh = kBellowsHalfH * global.g_scale;
  return {x - hw, y - hh, x + hw, y + hh};
}

void obj_short_2_bellows::on_mt_press() {
  // Presses during "action" are dropped, so the animation and its sound are not restarted halfway.
  if (press == 1) return;
  press = 1;
  play_animation(*this, "action", false);
  snd(snd_short_2_bellows);
  obj_short_2_contr* c = short_2_controller();
  obj_short_2_fire* f = c ? c->fire.get() : nullptr;
  if (!f) return;
  // The press names the fire's next animation without cutting off the present one. Two presses
  // within one idle still grow the fire by one stage, and a press while it is growing or already
  // big leaves it unchanged.
  const std::string& now = animation_of(*f);
  if (now == "idle_small_fire")
    f->next_anim = "from_small_to_medium";
  else if (now == "idle_medium_fire")
    f->next_anim = "from_medium_to_big";
}

void obj_short_2_bellows::on_animation_end(int, const std::string& animation) {
  if (animation != "action") return;
  play_animation(*this, "idle");
  // Opens the bellows to the next press. A path that leaves "action" without reaching this line
  // would keep them shut.
  press = 0;
}

// ---- magic ball ----

void obj_short_2_magic_ball::on_create() {
  sprite_index = load_sprite("spr_short_2_magic_ball", "shorts/short_2/spr_222.png");
  image_xscale = image_yscale = global.g_scale;
  struct Look {
    tc::ParticleShape shape;
    double size_lo, size_hi;
    int birth, middle, death;
    int life_lo, life_hi;
  };
  // Colours as the game stores them, red in the low byte.
  const Look looks[3] = {
      {tc::ParticleShape::Pixel, 2, 3, 0x00FFFF, 0x00FF00, 0x0000FF, 10, 15},
      {tc::ParticleShape::Flare, 0.3, 0.5, 0x00FF00, 0x80FF80, 0x80FFFF, 5, 10},
      {tc::ParticleShape::Sphere, 0.1, 0.12, 0x00FFFF, 0x40FF00, 0x00FFFF, 10, 15},
  };
  // Entry k describes kind k + 1, the numbering that the bursts below use.
  for (int k = 0; k < 3; ++k) {
    tc::ParticleType& t = kinds[k];
    const Look& l = looks[k];
    t.shape = l.shape;
    t.set_size(l.size_lo, l.size_hi);
    t.colours = {l.birth, l.middle, l.death};
    t.alphas = {1};
    t.set_speed(5, 5);
    // Particles leave in every direction at the same speed, 5.
    t.set_direction(0, 360);
    t.set_life(l.life_lo, l.life_hi);
  }
  sparkles = std::make_unique<tc::ParticleSystem>();
  sparkles->draw_at_depth(-1);
}

void obj_short_2_magic_ball::on_mt_press() {
  if (sparkles) {
    // A square of 16 by 16 room units around the ball, not scaled by g_scale.
    const double l = x - kBurstHalf, t = y - kBurstHalf, r = x + kBurstHalf, b = y + kBurstHalf;
    const auto burst = [&](int kind, int count) {
      sparkles->burst_region(l, t, r, b, tc::RegionShape::Rectangle, tc::Distribution::Linear,
                             kinds[kind - 1], count);
    };
    // One tap releases 90 + 30 + 35 = 155 particles. Kind 3, the spheres, goes first.
    burst(3, 90);
    burst(2, 30);
    burst(1, 35);
  }
  snd(snd_short_2_magic_ball);
}

void obj_short_2_magic_ball::on_cleanup() {
  // A repeated cleanup finds the pointer empty and stops here. Otherwise drawing at depth is ended
  // before the system is destroyed.
  if (!sparkles) return;
  sparkles->stop_drawing_at_depth();
  sparkles.reset();
}

}  // namespace game
