/*
 * Runs a catching game driven by the controller's alarms and the marshmallows' own steps. The
 * controller's alarm spawns a marshmallow on a random chute; it slides, tips over the chute's end
 * and falls, testing its path against the stick's tip while it does. A hit either stacks it on the
 * seal or makes it bounce on its next step. Buttons reach the seal through the controller, and the
 * seal then carries its stacked marshmallows along. The controller's catch count is the shared
 * state that stops the spawning, shuts the buttons and ends the game.
 */
#include "shorts/short_42/short_42.h"

#include <algorithm>
#include <cmath>

#include "curriculum/colour_table.h"
#include "curriculum/short_bear.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_progress.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "kit/touchable.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/random.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(42, obj_short_42_contr);
TC_REGISTER_KIND(obj_short_42_seal);
TC_REGISTER_KIND(obj_short_42_mrmelo);
TC_REGISTER_KIND(obj_short_42_zeloba_front);
TC_REGISTER_KIND(obj_short_42_btn);

namespace {

constexpr double kWeight = 0.7;
constexpr int kStickRed = 255;
constexpr int kDarkGreen = 32768;
constexpr double kSlideSpeed = 4;
constexpr double kFallSpeed = 6;
constexpr double kBounceSpeed = 15;
// Added to the alpha in each step from 0, so a marshmallow is opaque on its fifteenth step (14
// steps give 0.98).
constexpr double kFadeIn = 0.07;

// Null when the room has no controller, so callers test the result before using it.
obj_short_42_contr* controller() { return tc::world().first<obj_short_42_contr>().get(); }

// The distance from (px, py) to the segment from a to b.
double segment_distance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  // t is the projection of the point on the segment, 0 at a and 1 at b. A segment of no length,
  // from something standing still, takes t = 0 instead of dividing by zero.
  double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
  // Clamping makes a point beyond an end measure to that end and not to the endless line.
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(ax + t * dx - px, ay + t * dy - py);
}

// The chutes lie along the scene's two sides and their pictures are empty between them: only
// each side's strip is drawn, which halves the software rasteriser's work for the same look.
constexpr double kChuteStrip = 0.25;  // of the picture's width, each side

// Both halves of the chutes, behind and in front of the marshmallows, go through here, so they
// share one position and scale and stay aligned.
void draw_chutes(int picture) {
  if (!picture_exists(picture)) return;
  tc::Renderer& r = tc::renderer();
  const tc::PictureInfo* info = r.picture_info(picture);
  if (!info) return;
  const FrameworkGlobals& fw = framework_global();
  const double s = 0.5 * global.g_scale;
  const double left = fw.g_x - info->xorigin * s;
  const double top = fw.g_y - 45 * global.g_scale - info->yorigin * s;
  const double strip = std::floor(info->width * kChuteStrip);
  r.draw_sprite_part(picture, 0, 0, 0, strip, info->height, left, top, s, s);
  // The right strip's source offset is scaled into its screen offset: in a picture 1000 wide it
  // starts at 750 and lands 750 * s from the left edge.
  r.draw_sprite_part(picture, 0, info->width - strip, 0, strip, info->height,
                     left + (info->width - strip) * s, top, s, s);
}

double scene_bottom() { return framework_global().g_y + kSceneHalf * global.g_scale; }

}  // namespace

// ---- seal ----

void obj_short_42_seal::on_create() {
  sprite_index = load_sprite("spr_short_42_seal", "shorts/short_42/test_42.png");
  image_xscale = global.g_scale;
  image_yscale = global.g_scale;
  start_y = y;
  // The stick starts on the left, which matches last_ver starting at position 1.
  x1 = -125 * global.g_scale;
  x2 = -150 * global.g_scale;
}

double obj_short_42_seal::tip_y() const { return y - 90 * global.g_scale; }

// Uses g_scale and not image_xscale, whose sign turns when the seal is mirrored.
double obj_short_42_seal::drawn_width() const {
  return tc::renderer().picture_width(sprite_index) * global.g_scale;
}

// Places the seal from start_y and not from its present y, so repeated moves never add up.
// Whatever is on the stick is moved in the same call, which keeps the stack attached.
bool obj_short_42_seal::press(int v) {
  // The history moves on even when the position is the same, so prev_ver is the position of the
  // previous press, not of the last real move.
  prev_ver = last_ver;
  last_ver = v;
  if (v == prev_ver) return false;
  const double s = global.g_scale;
  const bool left = left_position(v);
  const bool switched = left != left_position(prev_ver);
  y = upper_position(v) ? start_y - kSealUpper : start_y;
  image_xscale = left ? s : -s;
  x1 = (left ? -125 : 125) * s;
  x2 = (left ? -150 : 150) * s;
  const double width = drawn_width();
  for (auto& r : my_zefir) {
    obj_short_42_mrmelo* m = r.get();
    if (!m) continue;
    m->y = upper_position(v) ? m->rest_y - kSealUpper : m->rest_y;
    m->ver = v;
    // Crossing sides shifts a marshmallow by the seal's width plus a share of its height on the
    // stick, because the stick leans outwards: at palka_y 100 that share is 33. A move between
    // upper and lower on one side leaves x alone.
    if (switched) m->x += (left ? -1 : 1) * (width + 0.33 * m->palka_y);
    m->face(v);
  }
  return true;
}

void obj_short_42_seal::on_draw() {
  tc::Renderer& r = tc::renderer();
  const double s = global.g_scale;
  draw_self();
  r.draw_line(x + x1, y + 45 * s, x + x2, tip_y(), 1, kStickRed);
  r.fill_circle(x + x2, tip_y(), 5, kStickRed);
  const tc::HitRect b = tc::picture_hit_rect(sprite_index, *this);
  if (b.empty()) return;
  r.draw_line(b.left, b.top, b.right, b.top, 1, kDarkGreen);
  r.draw_line(b.right, b.top, b.right, b.bottom, 1, kDarkGreen);
  r.draw_line(b.right, b.bottom, b.left, b.bottom, 1, kDarkGreen);
  r.draw_line(b.left, b.bottom, b.left, b.top, 1, kDarkGreen);
}

// ---- marshmallow ----

void obj_short_42_mrmelo::on_create() {
  sprite_index = load_sprite("spr_short_42_zefir", "shorts/short_42/zefirka.png");
  spr_shd = load_sprite("spr_short_42_zefir_shd", "shorts/short_42/zefirka_ten.png");
  image_xscale = kMrmeloScale * global.g_scale;
  image_yscale = kMrmeloScale * global.g_scale;
  image_alpha = 0;
  rest_y = y;
  // The path starts where it is created; left at zero, the first measured stretch could run from
  // the room's corner.
  step_x_ = x;
  step_y_ = y;
}

bool obj_short_42_mrmelo::is_target() const { return same_colour(col, global.short_color); }

double obj_short_42_mrmelo::drawn_height() const {
  return tc::renderer().picture_height(sprite_index) * std::fabs(image_yscale);
}

// The two sides mirror each other around upright (180) and straight down (270), ten degrees either
// way, so it follows the lean of the stick.
void obj_short_42_mrmelo::face(int v) {
  const bool left = left_position(v);
  direction = left ? 280 : 260;
  image_angle = left ? 190 : 170;
  image_xscale = (left ? 1 : -1) * kMrmeloScale * global.g_scale;
}

// The states are tested in a fixed order: a pending bounce first, then resting, bouncing, sliding
// down the stick, and last the chute and the fall. Each earlier state returns before the later
// movement can touch it.
void obj_short_42_mrmelo::on_step() {
  if (y > scene_bottom()) {
    tc::destroy(self());
    return;
  }
  image_alpha = std::min(1.0, image_alpha + kFadeIn);
  // Carries out the bounce that the catch test asked for one step earlier. The new depth brings it
  // in front of the chutes' front half, and it flies down and away from the middle.
  if (bounce_next == 1) {
    bounce_next = 0;
    otskok = 1;
    fall = 0;
    depth = kMrmeloBouncedDepth;
    speed = kBounceSpeed;
    direction = x > framework_global().g_x ? 300 : 230;
  }
  // Once resting, it is moved by the seal's press alone.
  if (on_palka == 1) return;
  if (otskok == 1) {
    image_angle += 15;
    return;
  }
  if (to_palka == 1) {
    // ver is rewritten when the seal moves, so a marshmallow still sliding down the stick turns to
    // the new side.
    face(ver);
    speed = kFallSpeed;
    obj_short_42_contr* c = controller();
    obj_short_42_seal* seal = c ? c->seal.get() : nullptr;
    if (!seal) return;
    const double s = global.g_scale;
    // The stick's lower end is 45 * s below the seal and palka_y is the height already taken. With
    // s = 1, the seal at 500 and palka_y 40, it stops at 505, and y is set exactly there because a
    // step of 6 can overshoot.
    if (tc::approx_ge(y, seal->y + 45 * s - palka_y)) {
      speed = 0;
      y = seal->y + 45 * s - palka_y;
      // Measured from start_y, so it is the lower position's height even if it came to rest while
      // the seal was raised.
      rest_y = seal->start_y + 45 * s - palka_y;
      to_palka = 0;
      on_palka = 1;
    }
    return;
  }
  const bool left = left_position(ver);
  // The left chutes run rightwards and the right ones leftwards, so the end is passed in opposite
  // senses.
  if (left ? tc::approx_ge(x, fall_xs) : tc::approx_le(x, fall_xs)) fall = 1;
  if (fall != 1) {
    step_x_ = x;
    step_y_ = y;
    return;
  }
  speed = kFallSpeed;
  if (left) {
    // Turning from 240 to 180 takes 20 steps, while the direction gets from 330 to 270 in 15, so
    // it already drops straight down before it is upright.
    image_angle = std::clamp(image_angle - 3, 180.0, 240.0);
    direction = std::clamp(direction - 4, 270.0, 330.0);
  } else {
    image_angle = std::clamp(image_angle + 3, 120.0, 180.0);
    direction = std::clamp(direction + 4, 210.0, 270.0);
  }
  // Upright, it is no longer "falling" at the end of the frame; the chute's end sets the flag
  // again in the next one.
  if (image_angle == 180) fall = 0;
  // The test must come before the position is stored: afterwards the stretch would have no length
  // and a jump over the tip would be missed.
  catch_test();
  step_x_ = x;
  step_y_ = y;
}

double obj_short_42_mrmelo::distance_to_path(double px, double py) const {
  // A falling marshmallow moves 6 units a frame, more than the tip's reach: measured at the
  // frame's position alone it can step over the tip (the upper right chute always would).
  return segment_distance(px, py, step_x_, step_y_, x, y);
}

void obj_short_42_mrmelo::catch_test() {
  if (bounce_next == 1) return;
  obj_short_42_contr* c = controller();
  obj_short_42_seal* seal = c ? c->seal.get() : nullptr;
  // A tip that belongs to another chute's position does not count, however near it is.
  if (!seal || ver != seal->last_ver) return;
  if (!tc::approx_le(distance_to_path(seal->tip_x(), seal->tip_y()), kTipReach)) return;
  if (!is_target()) {
    bounce_next = 1;
    return;
  }
  // With the goal reached, a further target marshmallow falls on past the stick.
  if (c->cnt >= kMrmeloGoal) return;
  ++c->cnt;
  if (c->cnt >= kMrmeloGoal) {
    c->event_user(kUserGameOver);
    c->set_buttons_live(false);
  }
  to_palka = 1;
  // Takes the present top of the stack as its height and raises the top by its own, so the catches
  // rest at 0, h, 2h and 3h for a drawn height h.
  palka_y = seal->zefir_y;
  seal->zefir_y += drawn_height();
  fall = 0;
  // Joins the stack before it has come to rest, so a press during the slide moves it too.
  seal->my_zefir.push_back(tc::ref_cast<obj_short_42_mrmelo>(self()));
}

void obj_short_42_mrmelo::on_draw() {
  tc::Renderer& r = tc::renderer();
  clip_to_scene_square();
  if (picture_exists(sprite_index))
    r.draw_sprite(sprite_index, 0, x, y, image_xscale, image_yscale, image_angle, col,
                  image_alpha);
  else
    draw_self();
  // The white blend leaves the shading's own colours untouched; the same transform keeps it on the
  // tinted picture.
  if (picture_exists(spr_shd))
    r.draw_sprite(spr_shd, 0, x, y, image_xscale, image_yscale, image_angle, 16777215,
                  image_alpha);
  // Ends the clipping, which would otherwise reach whatever is drawn next.
  r.reset_shader();
}

// ---- front half of the chutes ----

void obj_short_42_zeloba_front::on_create() {
  sprite_index = load_sprite("spr_short_42_zeloba_front", "shorts/short_42/zeloba1.png");
}

void obj_short_42_zeloba_front::on_draw() { draw_chutes(sprite_index); }

// ---- position buttons ----

void obj_short_42_btn::on_create() {
  obj_btn::on_create();
  btn_auto_align = 0;
  mt_enable = 0;
}

// Separate from on_create because creation runs before the controller can set ver.
void obj_short_42_btn::take_picture() {
  const std::string n = std::to_string(ver);
  sprite_index = load_sprite("spr_short_42_btn_" + n, "shorts/short_42/b" + n + ".png");
  image_xscale = 0.5 * global.g_scale;
  image_yscale = 0.5 * global.g_scale;
}

void obj_short_42_btn::on_mt_press() {
  obj_short_42_contr* c = controller();
  if (!c || c->buttons_live != 1) return;
  obj_btn::on_mt_press();
}

void obj_short_42_btn::on_step() {
  obj_btn::on_step();
  // Another button's press unlocks every button at its end: these stay out of play before
  // the task start and after the fourth catch.
  obj_short_42_contr* c = controller();
  // Runs after the base step so that it has the last word on mt_enable.
  if (!c || c->buttons_live != 1) mt_enable = 0;
}

void obj_short_42_btn::on_user(int n) {
  obj_btn::on_user(n);
  if (n != kBtnAction) return;
  if (obj_short_42_contr* c = controller()) c->seal_move(ver);
}

// ---- controller ----

std::string obj_short_42_contr::line() { return "shorts_g33_p1_" + global.short_color_name; }

void obj_short_42_contr::on_create() {
  open_short("colored_marshmallow_and_seal", kWeight, kWeight);
  intro_line = line();
  task_start = TaskStart::direct;
  task_hint_seconds = 12;
  hint_from_intro = true;
  hint_repeat_seconds = 12;
  gauge_total = kMrmeloGoal;
  stop_game_sounds_at_end = false;
  spr_bg = load_sprite("spr_short_42_bg", "shorts/short_42/bg_43.png");
  spr_zeloba = load_sprite("spr_short_42_zeloba", "shorts/short_42/zeloba2.png");
  if (obj_shorts_bear* b = bear.get()) {
    b->x = global.view_x;
    b->y = global.view_y;
  }

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  seal = tc::create<obj_short_42_seal>(fw.g_x, fw.g_y + 175 * s, kSealDepth);
  tc::create<obj_short_42_zeloba_front>(fw.g_x, fw.g_y, kChuteFrontDepth);
  // Positions count from 1, the arrays from 0.
  for (int v = 1; v <= kSealPositions; ++v) {
    const SealPlace& p = kSealPlaces[v - 1];
    auto b = tc::create<obj_short_42_btn>(fw.g_x + p.btn_x * s, fw.g_y + p.btn_y * s,
                                          kSealBtnDepth);
    if (!b) continue;
    b->ver = v;
    b->take_picture();
    btns[v - 1] = b;
  }
  make_colors_list(4, 2);
  col_i = 0;
  create_hand(s, 1, 0);
  src_prog_bar(*this);
}

// Sets the flag as well as the buttons, since the buttons' own step and press consult the flag.
void obj_short_42_contr::set_buttons_live(bool on) {
  buttons_live = on ? 1 : 0;
  for (auto& r : btns)
    if (obj_short_42_btn* b = r.get()) b->mt_enable = on ? 1 : 0;
}

void obj_short_42_contr::on_alarm(int n) {
  if (n == kAlarmSpawn) {
    // Returning without setting the alarm again is what ends the spawning.
    if (cnt >= kMrmeloGoal) return;
    spawn(static_cast<int>(tc::rng().int_range(1, kSealPositions)));
    alarm[kAlarmSpawn] = tc::seconds_to_frames(kSpawnSeconds);
    return;
  }
  // Worked out before the base handler runs, so nothing it changes can alter the answer. The idle
  // spawn alarm and dead buttons keep a second task-start alarm from starting the game twice.
  const bool task_start_now = n == kAlarmTaskStart && buttons_live == 0 && finish_g == 0 &&
                              alarm[kAlarmSpawn] < 0 && cnt < kMrmeloGoal;
  ShortController::on_alarm(n);
  // The buttons come into play at the task start, on a restart too, and the marshmallows
  // begin to come.
  if (task_start_now) {
    set_buttons_live(true);
    alarm[kAlarmSpawn] = tc::seconds_to_frames(kFirstSpawnSeconds);
  }
}

// v must be 1 to 4, as it indexes the places unchecked. The world owns the result, which is null
// if creation fails.
obj_short_42_mrmelo* obj_short_42_contr::spawn(int v) {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  const SealPlace& p = kSealPlaces[v - 1];
  auto m = tc::create<obj_short_42_mrmelo>(fw.g_x + p.chute_x * s, fw.g_y + p.chute_y * s,
                                           kMrmeloDepth);
  if (!m) return nullptr;
  const bool left = left_position(v);
  m->ver = v;
  m->fall_xs = left ? kLeftChuteEnd : kRightChuteEnd;
  // An empty list falls back to the target colour.
  m->col = col_i < static_cast<int>(colors_list.size()) ? colors_list[col_i] : global.short_color;
  ++col_i;
  m->speed = kSlideSpeed;
  m->direction = left ? 330 : 210;
  m->image_angle = left ? 240 : 120;
  if (!left) m->image_xscale = -m->image_xscale;
  // A round ends with the list or after six colours, whichever comes first, and the next one runs
  // in a new order.
  if (col_i >= static_cast<int>(colors_list.size()) || col_i >= 6) {
    col_i = 0;
    tc::rng().shuffle(colors_list);
  }
  return m.get();
}

void obj_short_42_contr::seal_move(int v) {
  hide_short_help_hand();
  obj_short_42_seal* sl = seal.get();
  // Pressing the present position still hides the hand but does not restart the idle timer.
  if (!sl || !sl->press(v)) return;
  arm_idle_hint(14);
}

void obj_short_42_contr::idle_hint() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  obj_short_42_mrmelo* found = nullptr;
  tc::world().for_each<obj_short_42_mrmelo>([&](obj_short_42_mrmelo& m) {
    // Takes the first target still on its chute; one that is falling or caught is no use as a
    // hint, and with none found no hand is shown.
    if (!found && m.is_target() && m.free_in_chute()) found = &m;
  });
  if (!found) return;
  if (obj_short_hand_help* h = hand.get()) h->image_xscale = found->x >= fw.g_x ? -s : s;
  call_short_help_hand(line(), found->x, found->y - 20);
}

void obj_short_42_contr::on_draw() {
  ShortController::on_draw();
  const FrameworkGlobals& fw = framework_global();
  const double s = 0.5 * global.g_scale;
  tc::Renderer& r = tc::renderer();
  if (picture_exists(spr_bg)) r.draw_sprite(spr_bg, 0, fw.g_x, fw.g_y, s, s);
  // The back half is drawn here with the background, the front half by its own instance at a
  // nearer depth.
  draw_chutes(spr_zeloba);
}

}  // namespace game
