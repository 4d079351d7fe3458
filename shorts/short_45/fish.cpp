// The fish, the bucket that judges them and the fisher who pulls them up.
#include <algorithm>
#include <cmath>

#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/motion/collision.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/short_45/short_45.h"

namespace game {

TC_REGISTER_KIND(obj_short_45_bucket);
TC_REGISTER_KIND(obj_short_45_fisher);
TC_REGISTER_KIND(obj_short_45_fish);

namespace {

constexpr const char* kColourSlots[] = {"slot_0", "slot_1", "slot_2"};
// The bucket's mouth, where a thrown fish ends its flight: times s from (g_x, g_y).
constexpr double kMouthX = 230, kMouthY = -20;
constexpr double kArcHeight = 200;  // times s
// Marks on the flight's position, which runs past 1: the fish turns, then shrinks, then lands at
// 1.1.
constexpr double kTurnFrom = 0.4, kShrinkFrom = 0.8, kLandAt = 1.1;
constexpr double kFlightTurn = 15, kShrinkStep = 0.05;
// The angle at which the turn stops, indexed by fish_num.
constexpr double kFlightLimit[kShort45FishCount] = {-135, -150, -210};
constexpr double kLiftTurn = 5;

obj_short_45_contr* contr() {
  return tc::world().first<obj_short_45_contr>().get();
}

// Does nothing to an instance without a skeleton.
void tint(tc::Instance& inst, int colour) {
  if (tc::Skeleton* sk = tc::skeleton_of(inst))
    for (const char* prefix : kColourSlots) sk->set_slot_colour_prefix(prefix, colour, 1);
}

}  // namespace

// Plans one pull as the offset to subtract from the fish's position, with the stage it leads to. A
// far first tug covers a third across and half down; a later or nearer one covers two thirds
// across and the full height; a fish already close goes straight to the lift point. For example,
// an offset of 300, 100 on a far first tug gives 100, 50; the 200, 50 left then gives 132, 50, as
// 200 / 3 is cut to 66 before doubling.
Short45Tug short_45_tug(double px, double py, double tx, double ty, bool first) {
  const double d = std::hypot(px - tx, py - ty);
  if (first && d > kTugFar) return {std::trunc((px - tx) / 3), std::trunc((py - ty) / 2), 1};
  if (d > kTugNear) return {2 * std::trunc((px - tx) / 3), py - ty, 2};
  return {px - kLiftX, py - kLiftY, 3};
}

// ---- bucket ----

void obj_short_45_bucket::on_create() {
  take_skeleton(*this, "shorts/short_45/bucket.json", "spr_short_45_bucket");
  image_xscale = image_yscale = global.g_scale;
  play_animation(*this, "idle");
}

void obj_short_45_bucket::judge(const obj_short_45_fish& f) {
  // The first fish decides; a later call changes neither colour nor animation.
  if (judged == 1) return;
  judged = 1;
  col_1 = f.col;
  tint(*this, f.col);
  const bool right = same_colour(f.col, global.short_color);
  // The names carry the fish's number, as in action_tru_1, and on_animation_end reads the verdict
  // back from the prefix.
  play_animation(*this, (right ? "action_tru_" : "action_false_") + std::to_string(f.fish_num),
                 /*loop=*/false);
  tc::Audio& a = tc::audio();
  a.stop(a.lookup(snd_short_45_idle));
  if (right) {
    snd(snd_short_45_right_1);
    snd(snd_short_45_right_2);
  } else {
    snd(snd_short_45_wrong_1);
    snd(snd_short_45_wrong_2);
  }
}

void obj_short_45_bucket::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  const bool right = animation.starts_with("action_tru_");
  if (!right && !animation.starts_with("action_false_")) return;
  // Played once, the track holds its last frame; nothing moves it on.
  image_speed = 0;
  obj_short_45_contr* c = contr();
  if (!c) return;
  // Cleared before the game-over event is sent, so the handler already finds the wrong result.
  if (!right) c->f_koef = 0;
  c->event_user(kUserGameOver);
}

void obj_short_45_bucket::on_draw() {
  clip_to_scene_square();
  draw_self();
  tc::renderer().reset_shader();
}

// ---- fisher ----

void obj_short_45_fisher::on_create() {
  take_skeleton(*this, "shorts/short_45/46.json", "spr_short_45_fisher");
  image_xscale = image_yscale = global.g_scale;
  play_animation(*this, "idle_0");
  image_speed = 0;
  // Read once now, so the rod tip is known before the first begin step.
  read_rod_tip();
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  hook = tc::create<obj_short_45_hook>(fw.g_x - 50 * s, fw.g_y - 50 * s, depth - 1);
  if (obj_short_45_hook* h = hook.get()) {
    h->fisher = tc::ref_cast<obj_short_45_fisher>(self());
    // On a restart the hook starts out swinging.
    if (global.is_game_restart == 1) h->state = kHookSwing;
  }
}

void obj_short_45_fisher::read_rod_tip() {
  // The pose is brought up to date first, otherwise the bone would be the one from an earlier
  // frame.
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) sk->update_pose();
  const tc::BoneState b = tc::skeleton_bone(*this, "skar");
  boneU = {b.x, b.y};
}

// Done ahead of the ordinary steps, so a fish that plans a tug sees this frame's rod tip.
void obj_short_45_fisher::on_begin_step() { read_rod_tip(); }

void obj_short_45_fisher::on_cleanup() { boneU = {}; }

void obj_short_45_fisher::tug() {
  play_animation(*this, "action_0");
  // Rewinds the track, so a tug that comes while the last one still plays starts from its
  // beginning.
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) sk->set_frame(0, 0);
  snd(snd_short_45_tug);
}

// Chains the lift into a pleased or displeased reaction and that into the idle. The verdict is
// taken here, when action_1 ends, so fish_color must be set by then.
void obj_short_45_fisher::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  if (animation == "action_1") {
    play_animation(*this, same_colour(fish_color, global.short_color) ? "action_tru"
                                                                       : "action_false");
  } else if (animation == "action_tru" || animation == "action_false") {
    play_animation(*this, "idle_0");
  }
}

// ---- fish ----

void obj_short_45_fish::set_up() {
  const std::string k = std::to_string(fish_num);
  take_skeleton(*this, "shorts/short_45/fish_" + k + ".json", "spr_short_45_fish" + k);
  image_yscale = global.g_scale;
  play_animation(*this, "idle_0");
  image_speed = 0;
  move = 0;
  tc::set_collision_box(*this, tc::Box{kFishBoxLeft, kFishBoxTop, kFishBoxRight, kFishBoxBottom});
  tint(*this, col);
}

void obj_short_45_fish::on_step() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  if (gatcha == 0 && move == 1) x += mirrored() ? kFishSwimSpeed : -kFishSwimSpeed;
  // Turns only a fish that is heading outwards, so one still beyond the edge after turning does
  // not flip back in the next step.
  if ((!mirrored() && x < fw.g_x - kFishTurnX * s) || (mirrored() && x > fw.g_x + kFishTurnX * s))
    image_xscale = -image_xscale;
  if (pull == 1) {
    if (pullCount < 3)
      tug_step();
    else
      final_step();
  }
  // Tested after the pull, so the flight's first step falls in the same frame as the lift's last.
  if (basket == 1) flight_step();
}

namespace {
// T: below the float, straight under the rod tip.
void tug_target(double& tx, double& ty) {
  obj_short_45_contr* c = contr();
  obj_short_45_fisher* f = c ? c->fisher.get() : nullptr;
  obj_short_45_hook* h = c ? c->hook() : nullptr;
  // Falls back to the lift point when the fisher or the hook is gone.
  tx = f ? f->boneU.x : kLiftX;
  ty = (h ? h->poply : kLiftY) + 40;
}
void fisher_tugs() {
  if (obj_short_45_contr* c = contr())
    if (obj_short_45_fisher* f = c->fisher.get()) f->tug();
}
}  // namespace

void obj_short_45_fish::start_pull() {
  double tx = 0, ty = 0;
  tug_target(tx, ty);
  const Short45Tug t = short_45_tug(x, y, tx, ty, /*first=*/true);
  dx = t.dx;
  dy = t.dy;
  pullCount = t.pull_count;
  pull = 1;
  pull_pos = 0;
  pull_speed = 0;
  start_x = x;
  start_y = y;
  fisher_tugs();
}

void obj_short_45_fish::tug_step() {
  // The speed grows for 17 steps up to 0.0255 and then holds, so a tug takes about 48 steps.
  if (pull_speed < 0.025) pull_speed += 0.0015;
  pull_pos += pull_speed;
  const double c0 = short_45_pull_curve().evaluate(0, pull_pos);
  x = start_x - dx * c0;
  y = start_y - dy * c0;
  if (!tc::approx_ge(pull_pos, 1)) return;
  pull_pos = 0;
  pull_speed = 0;
  start_x = x;
  start_y = y;
  // Planned anew from where the fish now is. Without the first flag the stage comes back as 2 or
  // 3, so the pulling cannot fall back to stage 1.
  if (pullCount == 1) {
    double tx = 0, ty = 0;
    tug_target(tx, ty);
    const Short45Tug t = short_45_tug(x, y, tx, ty, /*first=*/false);
    dx = t.dx;
    dy = t.dy;
    pullCount = t.pull_count;
  } else {
    // After the second tug the remaining way leads to the lift point.
    dx = x - kLiftX;
    dy = y - kLiftY;
    pullCount = 3;
  }
  fisher_tugs();
}

void obj_short_45_fish::final_step() {
  // The position passes 1 on the fiftieth step (0.0008 * 50 * 51 / 2 = 1.02), with the speed still
  // at 0.04, below its limit.
  if (pull_speed < 0.05) pull_speed += 0.0008;
  pull_pos += pull_speed;
  const tc::AnimCurve& pc = short_45_pull_curve();
  x = start_x - dx * pc.evaluate(0, pull_pos);
  // Height follows the curve's second channel and covers nine tenths of the distance, so it moves
  // apart from x.
  y = start_y - dy * 0.9 * pc.evaluate(1, pull_pos);
  if (final_started == 0) {
    final_started = 1;
    play_animation(*this, "idle_1");
    // Snaps the fish upright by its heading; the following steps bring it back to level by 5
    // degrees, 18 steps in all.
    image_angle = mirrored() ? -90 : 90;
  } else if (image_angle > 0) {
    image_angle = std::max(0.0, image_angle - kLiftTurn);
  } else if (image_angle < 0) {
    image_angle = std::min(0.0, image_angle + kLiftTurn);
  }
  obj_short_45_contr* c = contr();
  if (wave_on == 1 && c) {
    const double f = mirrored() ? -1 : 1;
    // The water surface is kept in columns 4 units wide starting at x = -208, so a point at 0
    // falls in column 52. The clamp keeps a fish outside the water within the array.
    const int column = std::clamp(static_cast<int>(std::trunc((x + 35 * f + 208) / 4)), 0,
                                  kWaveLast);
    if (y - c->surface_at(column) < 40) {
      c->epic_arr.push_back({x + 35 * f, -1, 0});
      // One wave for each fish: the flag stays down once the surface has been stirred.
      wave_on = 0;
    }
  }
  if (!tc::approx_ge(pull_pos, 1)) return;
  pull_pos = 0;
  pull = 0;
  if (c)
    if (obj_short_45_fisher* fi = c->fisher.get()) {
      play_animation(*fi, "action_1");
      fi->fish_color = col;
      snd(snd_short_45_lift);
    }
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  start_x = x;
  start_y = y;
  // The flight starts where the lift ended and runs to the bucket's mouth.
  dx = x - (fw.g_x + kMouthX * s);
  dy = y - (fw.g_y + kMouthY * s);
  basket = 1;
}

void obj_short_45_fish::flight_step() {
  const double s = global.g_scale;
  bask_pos += bask_speed;
  const tc::AnimCurve& fc = short_45_flight_curve();
  const double w0 = fc.evaluate(0, bask_pos), w1 = fc.evaluate(1, bask_pos);
  x = start_x - dx * w0;
  // The second channel adds the arc on top of the straight way; subtracting lifts it, as y grows
  // downwards.
  y = start_y - dy * w0 - kArcHeight * s * w1;
  if (tc::approx_ge(bask_pos, kTurnFrom))
    image_angle = std::clamp(image_angle - kFlightTurn, kFlightLimit[std::clamp(fish_num, 0, 2)], 0.0);
  if (tc::approx_ge(bask_pos, kShrinkFrom)) {
    // Shrinks the size apart from the sign, so a mirrored fish stays mirrored, and stops at zero
    // before it could turn inside out.
    const double m = std::max(0.0, std::fabs(image_xscale) - kShrinkStep);
    image_xscale = image_xscale < 0 ? -m : m;
    image_yscale = m;
  }
  if (!tc::approx_ge(bask_pos, kLandAt)) return;
  visible = false;
  obj_short_45_contr* c = contr();
  // basket stays 1 after the landing, so this point is reached again in later steps; done keeps
  // the judging to one time.
  if (done == 0 && c)
    if (obj_short_45_bucket* b = c->bucket.get()) b->judge(*this);
  if (c)
    if (obj_short_45_hook* h = c->hook()) h->state = kHookRest;
  done = 1;
}

void obj_short_45_fish::on_draw() {
  clip_to_scene_square();
  draw_self();
  tc::renderer().reset_shader();
  if (basket == 1 && !tc::approx_ge(bask_pos, kLandAt)) {
    const FrameworkGlobals& fw = framework_global();
    const double s = global.g_scale;
    const int front = named_picture("spr_front_bucket");
    // Drawn over the flying fish, so that it seems to drop behind the bucket's front edge. It
    // comes after the clip is lifted and stops at the landing.
    if (picture_exists(front)) tc::renderer().draw_sprite(front, 0, fw.g_x - s, fw.g_y - s, s, s);
  }
}

}  // namespace game
