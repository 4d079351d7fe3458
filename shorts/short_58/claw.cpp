// The claw of short 58 on its rod, and the control panel that steers it.
#include <algorithm>
#include <cmath>

#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "game/globals.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/input/input.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "shell/draw_utils.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/short_58/short_58.h"

namespace game {

TC_REGISTER_KIND(obj_short_58_hvatalka);
TC_REGISTER_KIND(obj_short_58_mask);

namespace {

// Compares squared distances, so no root is needed, and a point exactly on the rim counts as
// inside. At g_scale 1 the right button is centred 216.5 right of g_x and 234.3 below g_y, so a
// press 50 units from that centre hits (2500 against about 3091) and one 60 units away misses.
bool on_button(const Short58Button& b, double px, double py) {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  const double dx = px - (fw.g_x + b.x * s);
  const double dy = py - (fw.g_y + b.y * s);
  const double r = b.r * s;
  return dx * dx + dy * dy <= r * r;
}

}  // namespace

// The three circles don't overlap, so the order of the tests doesn't matter: at scale 1 the left
// one ends at -160.9, the grab one runs from -65.1 to 68.5 and the right one starts at 160.9. A
// press in the gaps gives -1.
int short_58_button_at(double px, double py) {
  if (on_button(kShort58Left, px, py)) return 0;
  if (on_button(kShort58Right, px, py)) return 1;
  if (on_button(kShort58Grab, px, py)) return 2;
  return -1;
}

// ---- claw ----

void obj_short_58_hvatalka::on_create() {
  take_skeleton(*this, "shorts/short_58/59_hvatalka.json", "spr_short_58_hvatalka");
  spr_part = loadSprite("shorts/short_58/hvatalka_part.png", "spr_short_58_hvatalka_part");
  const double s = global.g_scale;
  image_xscale = s;
  image_yscale = s;
  const FrameworkGlobals& fw = framework_global();
  // Screen y grows downward, so bottom_max is the larger value. At scale 1 the claw travels from
  // g_y - 230 to g_y - 40, which takes 19 steps of 10.
  bottom_max = fw.g_y - kShort58ClawBottom * s;
  start_y = fw.g_y - kShort58ClawStart * s;
  def_angl = image_angle;
  ang_step = 0;
  play_animation(*this, "idle_open");
}

double obj_short_58_hvatalka::grip_y() const { return y + kShort58GripDrop * global.g_scale; }

// All the lengths carry g_scale, so the tolerance keeps its proportion on any screen. At scale 1 a
// lowered claw grips at about g_y + 37.9 and a standing toy is held at about g_y + 56.6. That
// height difference of 18.7 within a radius of 33.4 leaves about 27.6 units of sideways error.
bool obj_short_58_hvatalka::can_grab(const obj_short_58_toy& toy) const {
  const double dx = toy.grab_x() - grip_x();
  const double dy = toy.grab_y() - grip_y();
  const double r = kShort58GrabRadius * global.g_scale;
  return tc::approx_le(dx * dx + dy * dy, r * r);
}

// One phase runs per step, and the grab phases come before the side moves. While the "close"
// animation plays at the bottom no phase flag is set, so the claw only rests there until
// on_animation_end starts the lift.
void obj_short_58_hvatalka::on_step() {
  if (hvatai_start == 1) return descend();
  if (hvatai_end == 1) return lift_or_carry();
  if (throw_toy == 1) return throw_step();
  if (move_left == 1) return move_step(-move_speed, ang_step);
  if (move_right == 1) return move_step(move_speed, -ang_step);
  rest();
}

void obj_short_58_hvatalka::descend() {
  y = std::min(y + move_speed, bottom_max);
  if (!tc::approx_ge(y, bottom_max)) return;
  y = bottom_max;
  hvatai_start = 0;
  play_animation(*this, "close", /*loop=*/false);
  // One toy at most: the first in creation order within reach.
  obj_short_58_toy* caught = nullptr;
  // Runs once per descent, at the lowest point. With nothing in reach my_toy stays null, which
  // later sends lift_or_carry down its empty branch.
  tc::for_each<obj_short_58_toy>([&](obj_short_58_toy& t) {
    if (!caught && can_grab(t)) caught = &t;
  });
  if (!caught) return;
  my_toy = tc::ref_cast<obj_short_58_toy>(caught->self());
  play_animation(*caught, "grab", /*loop=*/false);
}

// One flag covers two stages: y first returns to start_y, and only then does a loaded claw travel
// left to the chute. The height check must come first, or the toy would be dragged sideways
// through the others.
void obj_short_58_hvatalka::lift_or_carry() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  const double chute_x = fw.g_x - kShort58Reach * s;
  obj_short_58_toy* toy = my_toy.get();
  if (tc::approx_gt(y, start_y)) {
    // At scale 1 a toy rises the same 190 units as the claw, from g_y + 90 to g_y - 100, and
    // doesn't reach its upper limit at g_y - 160.
    y = std::max(y - move_speed, start_y);
    // Never above its carrying height, nor below where it stood.
    if (toy) toy->y = std::min(std::max(toy->y - move_speed, start_y + kShort58CarryTop), toy->start_y);
    return;
  }
  y = start_y;
  if (!toy) {
    hvatai_end = 0;
    play_animation(*this, "open", /*loop=*/false);
    // The grab press switched the panel off. It comes back on only for an empty claw; after a
    // catch it stays off, because the dropped toy ends the game.
    if (short_58_controller() && short_58_controller()->panel)
      short_58_controller()->panel->mt_enable = 1;
    return;
  }
  if (tc::approx_le(x, chute_x)) {
    x = chute_x;
    hvatai_end = 0;
    throw_toy = 1;
    snd(snd_short_58_drop);
    return;
  }
  // Claw and toy move by equal steps, so a toy caught off centre keeps its offset. One hanging to
  // the left of the claw reaches chute_x first and waits there.
  x = std::max(x - move_speed, chute_x);
  toy->x = std::max(toy->x - move_speed, chute_x);
}

// At scale 1 the claw shrinks from 1 to 0.75 in about 25 steps. The next call clears the flag and
// starts "open", and still shifts claw and toy one last time. The toy is let go only when "open"
// ends.
void obj_short_58_hvatalka::throw_step() {
  const double small = kShort58ThrowScale * global.g_scale;
  if (tc::approx_le(image_xscale, small)) {
    throw_toy = 0;
    play_animation(*this, "open", /*loop=*/false);
  }
  x -= 1;
  y -= 1;
  image_xscale = std::max(image_xscale - kShort58ThrowShrink, small);
  image_yscale = std::max(image_yscale - kShort58ThrowShrink, small);
  if (obj_short_58_toy* toy = my_toy.get()) {
    toy->x -= 1;
    toy->y -= 2;
    // Mirrored toys have a negative x scale, so the magnitude is shrunk and the sign put back: -1
    // becomes -0.99, where a plain subtraction would give -1.01 and enlarge the toy.
    const double size = std::max(std::abs(toy->image_xscale) - kShort58ThrowShrink, 0.0);
    toy->image_xscale = std::copysign(size, toy->image_xscale);
    toy->image_yscale = std::max(toy->image_yscale - kShort58ThrowShrink, small);
  }
}

// The caller passes the lean reached so far, so the first moving step is still upright and the
// tilt then grows by 0.5 a step up to 5. At the end of its reach the claw stops but keeps leaning
// while the button is held.
void obj_short_58_hvatalka::move_step(double step, double lean) {
  tc::Audio& a = tc::audio();
  // Starts the sound again only once the last one has ended; otherwise a held button would pile up
  // a new sound every step.
  if (!a.is_playing(side_sound)) side_sound = snd(snd_short_58_movement_side);
  const FrameworkGlobals& fw = framework_global();
  const double reach = kShort58Reach * global.g_scale;
  x = std::clamp(x + step, fw.g_x - reach, fw.g_x + reach);
  image_angle = def_angl + lean;
  ang_step = std::min(ang_step + kShort58LeanGrow, kShort58MaxLean);
}

// The present angle tells which side the claw leans to, and ang_step how far. From a full lean of
// 5 it passes 4, 3, 2 and 1 and is upright on the fifth step.
void obj_short_58_hvatalka::rest() {
  ang_step = std::max(ang_step - kShort58LeanFall, 0.0);
  if (tc::approx_gt(image_angle, def_angl)) image_angle = def_angl + ang_step;
  else if (tc::approx_lt(image_angle, def_angl)) image_angle = def_angl - ang_step;
  else image_angle = def_angl;
}

// The end of "close" starts the lift. "open" ends both after an empty grab and after a throw, and
// my_toy tells them apart: when it is set, the toy gets its fall path first and then the "fall"
// animation, which also changes its clipping.
void obj_short_58_hvatalka::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  if (animation == "close") {
    play_animation(*this, "idle_close");
    hvatai_end = 1;
  } else if (animation == "open") {
    play_animation(*this, "idle_open");
    obj_short_58_contr* c = short_58_controller();
    if (c) c->arm_idle_hint(kShort58HintSeconds);
    if (obj_short_58_toy* toy = my_toy.get()) {
      toy->event_user(kShort58ToyFall);
      play_animation(*toy, "fall", /*loop=*/false);
    }
  }
}

void obj_short_58_hvatalka::on_draw() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  clip_to_rect(fw.g_x + kShort58Glass.left * s, fw.g_y + kShort58Glass.top * s,
               fw.g_x + kShort58Glass.right * s, fw.g_y + kShort58Glass.bottom * s, 1);
  // The rod takes its size from the claw's own scale, so it shrinks with the claw during the
  // throw.
  if (picture_exists(spr_part))
    tc::renderer().draw_sprite(spr_part, 0, x, y - kShort58RodLift * s,
                               -kShort58RodScale * image_xscale, kShort58RodScale * image_yscale);
  draw_self();
  tc::renderer().reset_shader();
}

// ---- control panel ----

void obj_short_58_mask::on_create() {
  // Presses are refused until the controller's enable_play_objects turns the panel on.
  mt_enable = 0;
  move_diraction = 1;
  const double s = global.g_scale;
  image_xscale = kShort58PanelW * s;
  image_yscale = kShort58PanelH * s;
}

// At scale 1 this spans 300 units to each side and 100 up and down, from g_y + 130 to g_y + 330,
// which holds all three button circles. The absolute values keep left below right even for a
// mirrored scale.
tc::HitRect obj_short_58_mask::mt_bbox() const {
  const double hw = kShort58PanelSide * std::abs(image_xscale) / 2;
  const double hh = kShort58PanelSide * std::abs(image_yscale) / 2;
  return {x - hw, y - hh, x + hw, y + hh};
}

void obj_short_58_mask::on_mt_press() {
  // A second finger is ignored while the first press is held, so it can neither reverse the claw
  // nor start a grab.
  if (md == 1) return;
  md = 1;
  move = 1;
  hold_dev = mt_devId_p;
  hide_short_help_hand();
  snd(snd_short_58_panel);
  obj_short_58_contr* c = short_58_controller();
  obj_short_58_hvatalka* claw = c ? c->claw.get() : nullptr;
  // The buttons are where the backdrop draws them; the device's primary pointer presses them.
  const int button = short_58_button_at(tc::input().x(0), tc::input().y(0));
  if (button == 0 || button == 1) {
    move_diraction = button;
    if (claw) {
      claw->move_left = button == 0 ? 1 : 0;
      claw->move_right = button == 1 ? 1 : 0;
    }
  } else if (button == 2) {
    // A grab isn't a held press: md is cleared at once, so lifting the finger makes release return
    // early and leaves the hint timer to the claw.
    move = 0;
    if (claw) claw->hvatai_start = 1;
    mt_enable = 0;
    md = 0;
    hold_dev = -1;
    snd(snd_short_58_grab);
  }
}

// Both the release event and the check in on_step can arrive here; the md test makes the second
// call do nothing.
void obj_short_58_mask::release() {
  if (md != 1) return;
  md = 0;
  hold_dev = -1;
  obj_short_58_contr* c = short_58_controller();
  if (obj_short_58_hvatalka* claw = c ? c->claw.get() : nullptr) {
    claw->move_left = 0;
    claw->move_right = 0;
  }
  if (move == 1 && c) c->arm_idle_hint(kShort58HintSeconds);
}

void obj_short_58_mask::on_mt_global_release() {
  if (mt_devId_p == hold_dev) release();
}

// Asks the input directly about the stored device, so the claw stops even if no matching release
// event comes.
void obj_short_58_mask::on_step() {
  if (md == 1 && hold_dev >= 0 && !tc::input().held(hold_dev)) release();
}

}  // namespace game
