/*
 * Runs a slingshot that throws balls at ducks. While a finger holds the pouch, each step moves it
 * and its loaded ball along and refreshes the preview path when the touch moves. Letting go fixes
 * the launch values; the pouch climbs to its top and a step later passes those values to the ball
 * and drops its reference. The ball then flies by itself, tests once for a duck, and reports to
 * the slingshot, which counts the hits left, and to the controller, which keeps the score. The
 * slingshot also owns the smoke that the balls emit and draw.
 */
#include "shorts/short_32/slingshot.h"

#include <algorithm>
#include <cmath>

#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/input/input.h"
#include "platform/motion/collision.h"
#include "platform/motion/particle_draw.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_KIND(obj_short_32_gun);
TC_REGISTER_KIND(obj_short_32_ball);

namespace {
constexpr double kBallScale = 0.5;      // times g_scale, at the start
constexpr double kBallShrink = 0.025;   // a move
constexpr double kBallSmallest = 0.1;
constexpr double kSpeedGrowth = 0.06;   // of the sideways speed, a move
constexpr double kBallFade = 0.1;       // a frame, after a target hit
constexpr double kBounceSpeed = 30;
constexpr double kMissPitch = 0.7;
constexpr int kPuffLifeMax = 30;
constexpr int kPuffColour = 224 | (222 << 8) | (215 << 16);
constexpr double kPreviewAlpha = 0.5;
constexpr double kPreviewBallScale = 0.2;   // the first point; each next 0.01 smaller
constexpr double kPreviewCrosshair = 0.3;
constexpr double kBandReach = 35;           // the bands' ends either side of the pouch

// Zero stays zero, so a straight shot picks up no sideways drift. With 0.06, a speed of 3 becomes
// 3.06 and -3 becomes -3.06.
double grow_away_from_zero(double v, double by) { return v > 0 ? v + by : v < 0 ? v - by : v; }
}  // namespace

// ---- slingshot ----

void obj_short_32_gun::on_create() {
  const double s = global.g_scale;
  spr_gun = loadSprite("shorts/short_32/rogatka1.png", "spr_short_32_gun");
  spr_palka = loadSprite("shorts/short_32/palka.png", "spr_short_32_palka");
  spr_ball_handl = loadSprite("shorts/short_32/rogatka2.png", "spr_short_32_ball_handl");
  spr_pricel = loadSprite("shorts/short_32/prizel.png", "spr_short_32_pricel");
  sprite_index = spr_gun;
  image_xscale = image_yscale = 0.5 * s;
  // handl_start stays here as the fixed point that launches are measured from, while drag_pos
  // moves with the pouch.
  handl_start = drag_pos = {x, y + kShort32PouchRest};
  atach_point[0] = {x - 50, y - 20};
  atach_point[1] = {x + 50, y - 25};
  mt_enable = 0;
  part_sys = std::make_unique<tc::ParticleSystem>();
  part_type.shape = tc::ParticleShape::Smoke;
  part_type.set_size(0.9, 1.9);
  part_type.colours = {kPuffColour};
  part_type.alphas = {0.5, 0};
  part_type.set_speed(0.5, 1);
  part_type.set_direction(0, 360);
  part_type.set_orientation(0, 360);
  part_type.set_life(15, kPuffLifeMax);
}

void obj_short_32_gun::on_cleanup() {
  if (part_sys) part_sys->remove_type(part_type);
  part_sys.reset();
}

void obj_short_32_gun::on_mt_press() {
  // A second finger can't take over a held pouch, and an empty slingshot can't be loaded. A press
  // during the snap-back is accepted: the ball not yet launched is still in `ball` and is caught
  // again.
  if (md == 1 || ball_cnt <= 0) return;
  md = 1;
  hold_dev_ = mt_devId_p;
  ms_x = mt_mouse_x;
  ms_y = mt_mouse_y;
  last_tx_ = ms_x;
  last_ty_ = ms_y;
  // Keeping the offset between pouch and finger stops the pouch from jumping to the touch point on
  // the first step.
  md_x = drag_pos.x - ms_x;
  md_y = drag_pos.y - ms_y;
  hide_short_help_hand();
}

void obj_short_32_gun::on_mt_global_release() {
  // Only the finger that took hold lets go; another finger's press on the held slingshot
  // was refused and its lift means nothing.
  if (md != 1 || mt_devId_p != hold_dev_) return;
  release_at(mt_mouse_x, mt_mouse_y);
}

void obj_short_32_gun::release_at(double tx, double ty) {
  // This only ends the hold and fixes the launch values; the ball leaves later, from on_step(),
  // once drag_end is back at 0.
  md = 0;
  drag_end = 1;
  load_ball = 0;
  hold_dev_ = -1;
  mt_enable = ball_cnt > 0 ? 1 : 0;
  compute_speeds(tx, ty);
  dots.clear();
  snd(snd_short_32_shot);
  if (obj_short_32_contr* c = contr.get()) c->arm_idle_hint(kShort32HintSeconds);
}

void obj_short_32_gun::compute_speeds(double tx, double ty) {
  const Short32Launch l = short_32_launch(tx, ty, handl_start.x, handl_start.y, global.g_scale);
  speed_x = l.speed_x;
  speed_y = l.speed_y;
  grav = l.grav;
}

// Replays the snap-back on copies of the pouch position, so the preview can start near the fork
// while the pouch is still held. A pull to 100 below the origin goes to 60, 20, -20 and -40, four
// steps.
Pt obj_short_32_gun::snap_start() const {
  double px = drag_pos.x, py = drag_pos.y;
  const double top = y + kShort32PouchTop;
  // The pouch climbs at least 40 a step, so a pull of any depth arrives in a few steps.
  for (int i = 0; i < 1000; ++i) {
    py = std::max(py - shoot_speed, top);
    px = std::clamp(px + shoot_speedx * (x - px) / kShort32PouchSide, x - kShort32PouchSide,
                    x + kShort32PouchSide);
    if (tc::approx_le(py, top)) break;
  }
  return {px, y + kShort32PouchTop + kShort32BallInPouch};
}

void obj_short_32_gun::compute_dots(double tx, double ty) {
  const Pt start = snap_start();
  compute_speeds(tx, ty);
  dots = trajectory(start.x, start.y, speed_x, speed_y, grav, kShort32PreviewPoints);
}

// Called for a duck hit, right or wrong, not for a shot: misses cost nothing. At zero it refuses,
// which is how a late ball learns that it doesn't count.
bool obj_short_32_gun::use_hit() {
  if (ball_cnt <= 0) return false;
  --ball_cnt;
  // A held pouch keeps taking its finger's lift; its release disables the slingshot then.
  if (ball_cnt == 0 && md == 0) mt_enable = 0;
  return true;
}

void obj_short_32_gun::on_step() {
  // A finger that lifted while another had taken over the touch: its lift never reached us.
  if (md == 1 && hold_dev_ >= 0 && !tc::input().held(hold_dev_))
    release_at(tc::input().x(hold_dev_), tc::input().y(hold_dev_));
  if (md == 1) {
    // load_ball limits loading to once a hold. A ball caught during the snap-back is reused;
    // otherwise a new one is made and linked back to the slingshot.
    if (load_ball == 0) {
      if (!ball) {
        ball = tc::create<obj_short_32_ball>(drag_pos.x, drag_pos.y + kShort32BallInPouch,
                                             kShort32BallDepth);
        if (obj_short_32_ball* b = ball.get()) b->gun = tc::ref_cast<obj_short_32_gun>(self());
      }
      load_ball = 1;
    }
    const double tx = hold_dev_ >= 0 ? tc::input().x(hold_dev_) : mt_mouse_x;
    const double ty = hold_dev_ >= 0 ? tc::input().y(hold_dev_) : mt_mouse_y;
    drag_pos.x = std::clamp(tx + md_x, x - kShort32PouchSide, x + kShort32PouchSide);
    drag_pos.y = std::clamp(ty + md_y, y + kShort32PouchRest, y + kShort32PouchLow);
    if (obj_short_32_ball* b = ball.get()) {
      b->x = drag_pos.x;
      b->y = drag_pos.y + kShort32BallInPouch;
    }
    // A press stores its own point as the last touch, so without the empty test a finger that
    // hasn't moved would show no preview.
    if (dots.empty() || tx != last_tx_ || ty != last_ty_) {
      // Both sounds come in bursts as the finger travels, not on every pixel of the pull.
      const int dy = static_cast<int>(std::fabs(ty - ms_y));
      const int dx = static_cast<int>(std::fabs(tx - ms_x));
      // The mask 10 tests the bits worth 2 and 8, so a sound may start at distances such as 0, 1,
      // 4, 5 or 16, but not at 2, 3 or 6 to 15.
      if ((dy & 10) == 0 && !tc::audio().is_playing(stretch_))
        stretch_ = snd(snd_short_32_pulling_tourniquet, 0, 2);
      if ((dx & 10) == 0 && !tc::audio().is_playing(aim_)) aim_ = snd(snd_short_32_aiming, 0, 3);
      compute_dots(tx, ty);
    }
    last_tx_ = tx;
    last_ty_ = ty;
    return;
  }
  // While drag_end is 1 the unlaunched ball rides up with the pouch. The step that reaches the top
  // only clears the flag; the launch waits for the next one.
  if (drag_end == 1) {
    drag_pos.y = std::max(drag_pos.y - shoot_speed, y + kShort32PouchTop);
    if (tc::approx_le(drag_pos.y, y + kShort32PouchTop)) drag_end = 0;
    if (obj_short_32_ball* b = ball.get()) {
      b->x = drag_pos.x;
      b->y = drag_pos.y + kShort32BallInPouch;
    }
  } else {
    // The ball takes the values fixed at release, and thr starts its flight. Emptying `ball` lets
    // go of it, so later pouch moves don't pull it back and the next hold creates a new one.
    if (obj_short_32_ball* b = ball.get()) {
      b->speed_x = speed_x;
      b->speed_y = speed_y;
      b->grav = grav;
      b->start_speed_x = speed_x;
      b->thr = 1;
      ball = {};
    }
    drag_pos.y = std::min(drag_pos.y + shoot_speed, y + kShort32PouchRest);
  }
  drag_pos.x = std::clamp(drag_pos.x + shoot_speedx * (x - drag_pos.x) / kShort32PouchSide,
                          x - kShort32PouchSide, x + kShort32PouchSide);
}

void obj_short_32_gun::on_draw() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  tc::Renderer& r = tc::renderer();
  clip_to_scene_square();
  r.draw_sprite(spr_gun, 0, x, y, image_xscale, image_yscale);
  r.draw_sprite(spr_palka, 0, fw.g_x, fw.g_y - kShort32UpperRow * s, 0.5 * s, 0.5 * s);
  r.draw_sprite(spr_palka, 0, fw.g_x, fw.g_y, 0.5 * s, 0.5 * s);
  const int ball_picture = named_picture("spr_short_32_ball");
  for (size_t i = 0; i < dots.size(); ++i) {
    if (i + 1 < dots.size()) {
      // Balls shrink along the path and the last point gets the crosshair instead. With 11 points
      // the smallest ball is 0.2 - 0.09 = 0.11.
      const double k = kPreviewBallScale - 0.01 * static_cast<double>(i);
      r.draw_sprite(ball_picture, 0, dots[i].x, dots[i].y, k, k, 0, tc::kWhite, kPreviewAlpha);
    } else {
      r.draw_sprite(spr_pricel, 0, dots[i].x, dots[i].y, kPreviewCrosshair, kPreviewCrosshair, 0,
                    tc::kWhite, kPreviewAlpha);
    }
  }
  r.reset_shader();
  r.draw_line(atach_point[0].x, atach_point[0].y, drag_pos.x - kBandReach, drag_pos.y,
              kShort32BandWidth, kShort32BandColour);
  r.draw_line(atach_point[1].x, atach_point[1].y, drag_pos.x + kBandReach, drag_pos.y,
              kShort32BandWidth, kShort32BandColour);
}

void obj_short_32_gun::on_draw_end() {
  clip_to_scene_square();
  tc::renderer().draw_sprite(spr_ball_handl, 0, drag_pos.x, drag_pos.y, image_xscale,
                             image_yscale);
  tc::renderer().reset_shader();
}

// ---- ball ----

void obj_short_32_ball::on_create() {
  sprite_index = short_32_sprite("shorts/short_32/ball.png", "spr_short_32_ball");
  spr_shadow = short_32_sprite("shorts/short_32/ball_shadow.png", "spr_short_32_ball_shd");
  image_xscale = image_yscale = kBallScale * global.g_scale;
}

void obj_short_32_ball::puff(int count) {
  part_count = count;
  obj_short_32_gun* g = gun.get();
  if (g && g->part_sys) g->part_sys->burst(x, y, g->part_type, part_count);
}

void obj_short_32_ball::on_step() {
  if (thr == 1) {
    x += speed_x;
    speed_x = grow_away_from_zero(speed_x, kSpeedGrowth);
    y -= speed_y;
    // At a g_scale of 1 a whole flight takes the scale from 0.5 to 0.2. The floor keeps a small
    // scene's ball from shrinking to nothing.
    image_xscale = std::max(image_xscale - kBallShrink, kBallSmallest);
    image_yscale = std::max(image_yscale - kBallShrink, kBallSmallest);
    speed_y += grav;
    // Tested before the increment, so with a stop of 11 the ball makes twelve moves, for steps 0
    // to 11, and lands on the last.
    if (step == step_stop) {
      thr = 0;
      hit_test();
    }
    ++step;
  }
  if (destr == 1) {
    image_alpha -= kBallFade;
    if (tc::approx_le(image_alpha, 0)) tc::destroy(self());
  } else if (bounced == 1 && ++flown > kPuffLifeMax) {
    // Gone for good once it is off the screen and its landing puffs have faded.
    const double m = 100;
    if (x < global.view_x - m || x > global.view_x_end + m || y < global.view_y - m ||
        y > global.view_y_end + m)
      tc::destroy(self());
  }
}

void obj_short_32_ball::hit_test() {
  obj_short_32_gun* g = gun.get();
  obj_short_32_contr* c = g ? g->contr.get() : nullptr;
  obj_short_32_mask* m = tc::instance_overlapping<obj_short_32_mask>(*this).get();
  obj_short_32_duck* d = m ? m->par.get() : nullptr;
  if (!d) {
    const tc::PlayingSound shot = snd(snd_short_32_shot);
    if (shot) tc::audio().set_pitch(shot, kMissPitch);
    puff(1);
    alarm[kShort32AlarmBounce] = 1;
    return;
  }
  // Once the five hits are used up the game is decided: a late ball still knocks a duck
  // about but scores nothing.
  const bool counted = g && g->use_hit() && c && c->finish_g == 0;
  if (d->cur_color == 1) {
    d->depth += 1;
    snd(snd_short_32_right_1);
    play_animation(*d, "right", /*loop=*/false);
    snd(snd_short_32_right_2);
    if (counted) {
      c->f_koef = std::clamp(c->f_koef + c->koef / kShort32Hits, 0.0, 1.0);
      ++c->cnt;
    }
    puff(3);
    destr = 1;
    // Without its square a duck that was hit correctly can't be hit again; a wrong one keeps its
    // square.
    if (d->mask) tc::destroy(d->mask);
    d->mask = {};
  } else {
    snd(snd_short_32_wrong);
    play_animation(*d, "wrong", /*loop=*/false);
    puff(1);
    alarm[kShort32AlarmBounce] = 1;
  }
  // Comes after the scoring, so that the last hit is already in f_koef and cnt when the game ends.
  if (counted && g->ball_cnt == 0) c->event_user(kUserGameOver);
}

void obj_short_32_ball::on_alarm(int n) {
  if (n != kShort32AlarmBounce) return;
  const double gx = framework_global().g_x;
  // -40 points right and 210 left, so the ball leaves towards the side it landed on. The sideways
  // speed at launch, not the grown speed_x, shifts the angle: 5 gives -35 or 215.
  direction = (x > gx ? -40 : 210) + start_speed_x;
  speed = kBounceSpeed;
  bounced = 1;
}

void obj_short_32_ball::on_draw() {
  // The first puffs wait for the first drawing because the slingshot sets `gun` only after the
  // ball has been created.
  if (first_draw_ == 0) {
    first_draw_ = 1;
    puff(5);
  }
  tc::Renderer& r = tc::renderer();
  clip_to_scene_square();
  r.draw_sprite(sprite_index, 0, x, y, image_xscale, image_yscale, 0, tc::kWhite, image_alpha);
  r.draw_sprite(spr_shadow, 0, x, y, image_xscale, image_yscale, 0, tc::kWhite, image_alpha);
  r.reset_shader();
  if (obj_short_32_gun* g = gun.get())
    if (g->part_sys) tc::draw_particles(r, *g->part_sys);
}

}  // namespace game
