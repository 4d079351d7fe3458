/*
 * Sets out two-coloured balls before a boy and lets the child drag one to him; that single
 * handover decides the round. A ball released inside kBoyZone goes through give_to_boy, which
 * retires the balls and has the boy take on its colours. He then plays his glad or sad animation,
 * and its end sends kUserGameOver, with the score cleared first if the ball was wrong. A ball
 * released elsewhere goes back to its start and can be tried again. On each ball, md, flying and
 * done tell whether it is held, on its way home or retired, and the controller reads them before
 * it enables touches.
 */
#include "shorts/short_53/short_53.h"

#include <algorithm>
#include <cmath>

#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/colours.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/common/sounds.h"

namespace game {

TC_REGISTER_SHORT(53, obj_short_53_contr);
TC_REGISTER_KIND(obj_short_53_ball);
TC_REGISTER_KIND(obj_short_53_boy);

namespace {

constexpr const char* kBoyFile = "shorts/short_53/54.json";
constexpr const char* kSndAmbience = "snd_short_53_ambience";
constexpr const char* kSndSuccess = "snd_short_53_success";
constexpr const char* kSndFailure = "snd_short_53_failure";

obj_short_53_contr* controller() { return tc::world().first<obj_short_53_contr>().get(); }

}  // namespace

// The number selects the spoken lines through line(). The partner matters only for brown, pink and
// purple: brown with blue gives 3, brown with another partner gives 15. An unlisted target shares
// set 1 with black.
int sentence_set(int target, int partner) {
  switch (target) {
    case kBlack: return 1;
    case kRed: return 2;
    case kBrown: return partner == kBlue ? 3 : 15;
    case kGreen: return 4;
    case kYellow: return 5;
    case kPink: return partner == kRed ? 6 : 13;
    case kGrey: return 7;
    case kPurple: return partner == kGreen ? 8 : 14;
    case kLightBlue:
    case kLightBlueAlt: return 9;
    case kWhite: return 10;
    case kBlue: return 11;
    case kOrange: return 12;
    default: return 1;
  }
}

// The ball's centre is tested, not its whole picture, so a ball that merely overlaps the zone's
// edge is not taken. The edges themselves count as inside.
bool BoyZone::holds(double px, double py) const {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  return tc::approx_ge(px, fw.g_x + left * s) && tc::approx_le(px, fw.g_x + right * s) &&
         tc::approx_ge(py, fw.g_y + top * s) && tc::approx_le(py, fw.g_y + bottom * s);
}

// ---- ball ----

void obj_short_53_ball::on_create() {
  spr_b = load_sprite("spr_short_53_b", "shorts/short_53/54_1.png");
  spr_t = load_sprite("spr_short_53_t", "shorts/short_53/54_3.png");
  sprite_index = spr_b;
  image_xscale = global.g_scale;
  image_yscale = global.g_scale;
  // On a restart the balls can be dragged at once; otherwise they wait for enable_play_objects.
  mt_enable = global.is_game_restart == 1 ? 1 : 0;
}

tc::HitRect obj_short_53_ball::mt_bbox() const {
  // The constants stand in for the picture's size when it is missing or is the fallback picture,
  // whose own size would shift the touch box.
  double w = kBallPictureW, h = kBallPictureH;
  if (picture_exists(spr_b) && spr_b != fallback_picture()) {
    w = tc::renderer().picture_width(spr_b);
    h = tc::renderer().picture_height(spr_b);
  }
  // Absolute values keep left below right and top below bottom even if a scale is negative.
  const double sx = std::fabs(image_xscale), sy = std::fabs(image_yscale);
  // The picture's origin is its centre.
  const double left = x + (kBallBoxLeft - w / 2) * sx;
  const double top = y + (kBallBoxTop - h / 2) * sy;
  return {left, top, left + (kBallBoxRight - kBallBoxLeft) * sx,
          top + (kBallBoxBottom - kBallBoxTop) * sy};
}

// Only the main colour is compared. A ball that carries the target merely as its second colour is
// wrong.
bool obj_short_53_ball::is_right() const {
  return same_colour(col_0, global.short_color);
}

void obj_short_53_ball::on_mt_press() {
  obj_short_53_contr* c = contr.get();
  // A second finger cannot pick up another ball while one is held. The test comes before the base
  // press, so that a refused ball never starts a drag.
  if (c && c->ball_held()) return;
  obj_drag::on_mt_press();
  hide_short_help_hand();
  depth = kBallHeldDepth;
}

void obj_short_53_ball::on_step() {
  obj_drag::on_step();
  // While the ball is held, the marker at its starting place fades out; back_on_place makes it
  // whole again.
  if (md == 1) t_alpha = std::max(0.0, t_alpha - kMarkerFade);
}

void obj_short_53_ball::on_mt_global_release() {
  // A global release also concerns balls that are not held, so they are left alone here. md is
  // read before the base class handles the release.
  if (md != 1) return;
  obj_drag::on_mt_global_release();
  obj_short_53_contr* c = contr.get();
  obj_short_53_boy* boy = c ? c->boy.get() : nullptr;
  if (boy && kBoyZone.holds(x, y)) {
    give_to_boy(*boy);
    return;
  }
  // True means the ball is now travelling home: it takes no touch until on_path_end. On false
  // there is no flight to wait for, so depth and marker are restored at once.
  if (send_home_or_snap(start_x, start_y, kBallSnap)) {
    mt_enable = 0;
    flying = 1;
    snd(snd_short_return);
  } else {
    back_on_place();
  }
  // A return restarts the hint clock; a handover has already left the method above, since no
  // further hint is needed.
  if (c) c->arm_idle_hint(kBallHintSeconds);
}

void obj_short_53_ball::back_on_place() {
  depth = kBallDepth;
  t_alpha = 1;
}

// Every ball is hidden, this one included, but the colours stay in its fields for take_ball to
// read. Setting done also covers a ball still flying home: on_path_end then leaves it hidden and
// untouchable.
void obj_short_53_ball::give_to_boy(obj_short_53_boy& boy) {
  if (obj_short_53_contr* c = contr.get()) {
    for (auto& r : c->balls) {
      if (obj_short_53_ball* b = r.get()) {
        b->done = 1;
        b->mt_enable = 0;
        b->image_alpha = 0;
        b->t_alpha = 0;
      }
    }
  }
  boy.take_ball(*this);
  hide_help();
}

void obj_short_53_ball::on_path_end() {
  if (flying == 0) return;
  flying = 0;
  // Another ball may have been given to the boy during this flight. Going on would bring back the
  // marker and let an invisible ball be touched.
  if (done == 1) return;
  back_on_place();
  mt_enable = 1;
}

void obj_short_53_ball::on_draw() {
  tc::Renderer& r = tc::renderer();
  const double s = image_yscale;
  // The marker is drawn at the start place, not at the ball's position, and goes first so that the
  // ball covers it when at home.
  if (picture_exists(spr_t) && t_alpha > 0)
    r.draw_sprite(spr_t, 0, start_x, start_y, s, s, 0, kBallNoColour, t_alpha);
  if (picture_exists(spr_b))
    r.draw_sprite(spr_b, 0, x, y, image_xscale, image_yscale, 0, col_0, image_alpha);
  // The top picture lies over the base at the same place and scale; tinting the two separately
  // gives the ball its two colours.
  if (picture_exists(spr_b_t))
    r.draw_sprite(spr_b_t, 0, x, y, image_xscale, image_yscale, 0, col_1, image_alpha);
}

// ---- boy ----

void obj_short_53_boy::on_create() {
  take_skeleton(*this, kBoyFile, "spr_short_53_boy");
  image_xscale = global.g_scale;
  image_yscale = global.g_scale;
  play_animation(*this, "idle");
}

void obj_short_53_boy::take_ball(const obj_short_53_ball& ball) {
  // The slot7 pair takes the main colour and the slot8 pair the second, so the boy's animation
  // shows the ball he was given. Without a skeleton the tinting is skipped, but the verdict below
  // still runs.
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) {
    sk->set_slot_colour("slot7_1", ball.col_0, 1);
    sk->set_slot_colour("slot7_2", ball.col_0, 1);
    sk->set_slot_colour("slot8_1", ball.col_1, 1);
    sk->set_slot_colour("slot8_2", ball.col_1, 1);
  }
  // The boy may still be frozen if the child acts before the intro line has started him.
  image_speed = 1;
  if (ball.is_right()) {
    play_animation(*this, "action_1", /*loop=*/false);
    snd(kSndSuccess);
  } else {
    play_animation(*this, "action_2", /*loop=*/false);
    snd(kSndFailure);
  }
}

// Both reactions end the game here and not at the drop, so the child sees the whole animation
// first. The end of "idle" matches neither name and does nothing.
void obj_short_53_boy::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  obj_short_53_contr* c = controller();
  if (animation == "action_1") {
    play_animation(*this, "idle");
    if (c) c->event_user(kUserGameOver);
  } else if (animation == "action_2") {
    // He keeps his sad last pose.
    image_speed = 0;
    if (c) {
      // The score must be cleared before the event is sent, so that the game-over handling finds
      // 0.
      c->f_koef = 0;
      c->event_user(kUserGameOver);
    }
  }
}

void obj_short_53_boy::on_draw() {
  clip_to_scene_square();
  draw_self();
  // Ends the clipping; without this, what is drawn next would still go through the clip's shader.
  tc::renderer().reset_shader();
}

// ---- controller ----

std::string obj_short_53_contr::line(int phase) const {
  // With num 4, phase 1 gives "shorts_g53_p4_1", the intro, and phase 2 gives "shorts_g53_p4_2",
  // the hint.
  return "shorts_g53_p" + std::to_string(num) + "_" + std::to_string(phase);
}

void obj_short_53_contr::on_create() {
  open_short("colored_balls", kBallsWeight, kBallsWeight);
  task_start = TaskStart::direct;
  task_hint_seconds = 10;
  hint_repeat_seconds = 14;
  snd(kSndAmbience, 1);

  // A room entered without a partner (or with the target itself as one) would offer no
  // right ball; it takes the partner the curriculum would have given, and keeps it for a
  // restart.
  partner = global.short_second_color;
  if (partner == kNoColour || same_colour(partner, global.short_color)) {
    partner = get_second_col(global.short_color, tc::rng());
    global.short_second_color = partner;
    tc::debug_log("short 53: no partner colour given; took " + std::to_string(partner));
  }
  // The partner is kept out of the main colours, so it appears only as a second colour. This and
  // the settled partner must come before the list is made and the sentence set chosen.
  forbidden_colors = {partner};
  make_colors_list(2, 1);
  num = sentence_set(global.short_color, partner);
  intro_line = line(1);

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  boy = tc::create<obj_short_53_boy>(fw.g_x, fw.g_y, kBoyDepth);
  // The boy stands frozen until start_scene, or until a ball is given to him earlier.
  if (obj_short_53_boy* b = boy.get()) b->image_speed = 0;

  const int top_f = load_sprite("spr_short_53_b_top_f", "shorts/short_53/54_0.png");
  const int top_t = load_sprite("spr_short_53_b_top_t", "shorts/short_53/54_2.png");
  int others = 0;
  for (size_t i = 0; i < coord_ball.size(); ++i) {
    const double bx = fw.g_x + coord_ball[i].x * s, by = fw.g_y + coord_ball[i].y * s;
    auto b = tc::create<obj_short_53_ball>(bx, by, kBallDepth);
    if (!b) continue;
    b->start_x = bx;
    b->start_y = by;
    b->contr = tc::ref_cast<obj_short_53_contr>(self());
    // A short list (too few colours to choose from) leaves the rest in the target colour.
    b->col_0 = i < colors_list.size() ? colors_list[i] : global.short_color;
    // right_ball searches balls, and each ball is stored there only at the end of its pass, so
    // this sees earlier ones alone. The first ball in the target colour therefore becomes the
    // right one, with the partner on top.
    if (same_colour(b->col_0, global.short_color) && !right_ball()) {
      b->col_1 = partner;
      b->spr_b_t = top_t;
    } else {
      // One wrong ball carries the target as its second colour, the other the partner.
      b->col_1 = others++ == 0 ? global.short_color : partner;
      b->spr_b_t = top_f;
    }
    balls[i] = b;
  }
  create_hand(-s, -s);
}

// Returns the map entry's own value for the partner's colour, which may differ as a number
// although same_colour matches. With no such entry the partner is returned unchanged.
int obj_short_53_contr::learning_partner() const {
  for (const ColourEntry& e : global.shorts_map.colors)
    if (same_colour(e.col, partner)) return e.col;
  return partner;
}

void obj_short_53_contr::start_scene() {
  if (obj_short_53_boy* b = boy.get()) b->image_speed = 1;
}

bool obj_short_53_contr::ball_held() const {
  return std::any_of(balls.begin(), balls.end(), [](const auto& r) {
    const obj_short_53_ball* b = r.get();
    return b && b->md == 1;
  });
}

// Stricter than is_right: both colours must match. During on_create it also tells whether the
// right ball has been placed yet.
obj_short_53_ball* obj_short_53_contr::right_ball() const {
  for (const auto& r : balls) {
    obj_short_53_ball* b = r.get();
    if (b && same_colour(b->col_0, global.short_color) && same_colour(b->col_1, partner)) return b;
  }
  return nullptr;
}

void obj_short_53_contr::enable_play_objects() {
  // A ball in flight is passed over because on_path_end gives it back its touch on arrival;
  // enabling it now would let it be caught midway.
  for (auto& r : balls)
    if (obj_short_53_ball* b = r.get(); b && b->done == 0 && b->flying == 0) b->mt_enable = 1;
}

void obj_short_53_contr::idle_hint() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  // The hand is given two points, the ball's present position and a spot in the scene, to show the
  // drag. Without a right ball there is no hint.
  if (const obj_short_53_ball* b = right_ball())
    call_short_help_hand(line(2), b->x, b->y, fw.g_x + kHintDestX * s, fw.g_y + kHintDestY * s);
}

}  // namespace game
