/*
 * Runs a game in which a dragged tongue licks ice creams away stage by stage. The tongue turns the
 * finger's position into a lean and a stretch, draws itself through a surface into a picture, and
 * stores where its tip is. Each step it looks for an ice cream at that tip and calls lick() on it.
 * The ice cream counts contact steps, moves the controller's gauge if it has the target colour,
 * and reports its last stage. The controller remembers the first one finished and ends the game
 * when that one's alarm fires.
 */
#include "shorts/short_17/short_17.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_progress.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/motion/collision.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_draw.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(17, obj_short_17_contr);
TC_REGISTER_KIND(obj_short_17_ice);
TC_REGISTER_KIND(obj_short_17_tongue);

namespace {

constexpr const char* kFolder = "shorts/short_17/";
// Pictures whose names are put together from an ice cream's number and stage.
constexpr const char* kPng = ".png";
constexpr const char* kIdleLoop = "snd_short_17_idle";
constexpr const char* kLickLoop = "snd_short_17_lick";
constexpr const char* kCoatSlot = "slot_3_0";
constexpr int kWhiteIce = 16774895, kLightBlue1 = 16710511, kLightBlue2 = 16701551;
constexpr int kTongueDepth = -3, kIceDepth = -2;
constexpr double kTongueBelowScene = 360;  // times g_scale: 40 below the scene square
constexpr double kIceRow = 70;             // times g_scale, below the scene centre
constexpr double kIceSpacing = 200;        // times g_scale
constexpr double kStickDrop = 15;          // times g_scale: the cone's top under the scoop

std::string file(const std::string& name) { return kFolder + name; }

bool sound_playing(const char* name) {
  tc::Audio& a = tc::audio();
  const tc::SoundAsset s = a.lookup(name);
  return a.is_playing(s);
}

void stop_sound(const char* name) {
  tc::Audio& a = tc::audio();
  a.stop(a.lookup(name));
}

// The longest stretch: full pull at full lean.
constexpr double kMostStretch = (kTonguePull + 2 * kTongueLean) / kTongueStretch;

}  // namespace

// ---- ice cream ----

void obj_short_17_ice::load_pictures() {
  const std::string i = std::to_string(num);
  // Entries that get no picture below must read as kNoPicture. For ice cream 0, last_light() is 0,
  // so its highlights 1 to 5 stay empty.
  spr_stages.fill(tc::kNoPicture);
  spr_lights.fill(tc::kNoPicture);
  spr_stages[0] = load_sprite("spr_short_17_ice_" + i, file("ice_cream_" + i + "_0" + kPng), 1, 2);
  for (int k = 1; k <= kIceStages; ++k)
    spr_stages[k] = load_sprite("spr_short_17_ice" + std::to_string(k) + "_" + i,
                                file("ice_cream_" + i + "_" + std::to_string(k) + kPng), 1, 2);
  spr_stick = load_sprite("spr_short_17_ice_stick_" + i, file("stick_" + i + kPng), 1, 0);
  spr_lights[0] = load_sprite("spr_short_17_ice_light_" + i, file("light_" + i + "_0" + kPng), 1, 2);
  for (int k = 1; k <= last_light(num); ++k)
    spr_lights[k] = load_sprite("spr_short_17_ice_light" + std::to_string(k) + "_" + i,
                                file("light_" + i + "_" + std::to_string(k) + kPng), 1, 2);
  spr_light = spr_lights[0];
  // The stage picture is also what the tongue's tip is tested against, pixel by pixel.
  sprite_index = spr_stages[0];
  image_xscale = image_yscale = global.g_scale;
}

void obj_short_17_ice::lick() {
  // Licked away: nothing is left to count.
  if (stage >= kIceStages) return;
  // Runs once per step of contact. The tenth step takes a stage off, so a whole ice cream lasts 9
  // * 10 = 90 contact steps, which need not be in a row.
  if (++cnt < kLicksPerStage) return;
  cnt = 0;
  ++stage;
  obj_short_17_contr* c = contr.get();
  // Once an ice cream is licked away the game is decided: the gauge no longer moves.
  if (c && same_colour(col, global.short_color) && !c->licked_first) ++c->correct_answ_cnt;
  sprite_index = spr_stages[static_cast<size_t>(stage)];
  // The stage is compared with last_light() before it is used as an index, because spr_lights has
  // 6 entries while stage runs up to 9.
  spr_light = stage <= last_light(num) ? spr_lights[static_cast<size_t>(stage)] : tc::kNoPicture;
  // This comes after the count above: licked_away() sets licked_first, which would otherwise keep
  // the target's ninth stage out of the gauge.
  if (stage == kIceStages) {
    alarm[kIceAlarmEnd] = kIceEndSteps;
    if (c) c->licked_away(*this);
  }
}

void obj_short_17_ice::on_alarm(int n) {
  if (n != kIceAlarmEnd) return;
  if (obj_short_17_contr* c = contr.get()) c->end_from(*this);
}

void obj_short_17_ice::on_draw() {
  tc::Renderer& r = tc::renderer();
  const double s = global.g_scale;
  if (picture_exists(spr_stick))
    r.draw_sprite(spr_stick, 0, x, y - kStickDrop * s, image_xscale, image_yscale, 0, tc::kWhite,
                  image_alpha);
  if (picture_exists(sprite_index))
    r.draw_sprite(sprite_index, 0, x, y, image_xscale, image_yscale, 0, col, image_alpha);
  if (picture_exists(spr_light))
    r.draw_sprite(spr_light, 0, x, y, image_xscale, image_yscale, 0, tc::kWhite, image_alpha);
}

// ---- tongue ----

void obj_short_17_tongue::on_create() {
  const double s = global.g_scale;
  const int pic = load_sprite("spr_short_17_t", "shorts/short_17/tongue.png", 1, 2);
  tc::Renderer& r = tc::renderer();
  // The fallback size keeps spr_w usable as the surface width when the picture could not be
  // loaded.
  const double w = picture_exists(pic) ? r.picture_width(pic) : 110;
  const double h = picture_exists(pic) ? r.picture_height(pic) : 210;
  spr_w = w * s;
  spr_h = h * s - 0.05 * s;
  take_skeleton(*this, file("18_icecream.json"), "spr_short_17_tongue");
  play_animation(*this, anim);
  // The tip shows ice cream only once it has licked some.
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) sk->set_slot_colour(kCoatSlot, tc::kWhite, 0);
  image_xscale = s;
  image_yscale = 0.95 * s;
  // The tip of an unpulled, upright tongue, as on_draw() would compute it with dir and dist at 0.
  // It gives licking() a position before the first draw.
  const FrameworkGlobals& fw = framework_global();
  t_x = fw.g_x;
  t_y = fw.g_y + 180 * s;
  snd(kIdleLoop, 1);
}

double obj_short_17_tongue::skeleton_yscale() const { return 0.95 * global.g_scale + y_s; }

// Room for the longest stretch, so the surface need not grow while the child pulls. At g_scale 1
// the scale is 0.95 + 330 / 290, about 2.088; 253 units times that is about 528.2, rounded up to
// 529, plus 2 gives 531.
int obj_short_17_tongue::surface_height() const {
  const double most = 0.95 * global.g_scale + kMostStretch;
  return static_cast<int>(std::ceil((kTongueLength + kTongueBelow) * most)) + 2;
}

void obj_short_17_tongue::on_mt_press() {
  hide_short_help_hand();
  press = 1;
  // Judged where this finger landed, whichever device it is.
  press_y = mt_mouse_y;
}

void obj_short_17_tongue::on_mt_global_release() {
  press = 0;
  // Restarts the retraction, which control() carries out over the next steps.
  cnt = 0;
  if (obj_short_17_contr* c = contr.get()) c->arm_idle_hint(kIceActionHintSeconds);
}

// With mt_enable at 0 the tongue neither moves nor licks. licking() uses the tip stored by the
// latest on_draw(), not the pull that control() has just set.
void obj_short_17_tongue::on_step() {
  if (mt_enable == 0) return;
  control();
  licking();
}

void obj_short_17_tongue::control() {
  if (press == 1) {
    // The finger that holds the tongue, wherever it has moved.
    const double px = mt_mouse_x, py = mt_mouse_y;
    // Measures the finger's direction from the tongue's root, with 0 straight up and positive to
    // the left. A finger up and left at 45 degrees gives 135 - 90 = 45, which the clamp cuts to
    // 25. Down and left gives -135 - 90 = -225; the wrap makes it 135, so the tongue still leans
    // left instead of flipping right.
    double d = std::atan2(-(py - y), px - x) * 180 / std::numbers::pi - 90;
    while (d > 180) d -= 360;
    while (d <= -180) d += 360;
    dir = std::clamp(d, -kTongueLean, kTongueLean);
    image_angle = dir;
    // Only upward movement since the press counts; a finger below press_y gives 0. The lean raises
    // the limit, from 280 when upright to 305 at 25 degrees.
    dist = std::clamp(press_y - py, 0.0, kTonguePull + std::fabs(dir));
    // Leaning alone also lengthens the tongue: 25 degrees without a pull gives 25 / 290, about
    // 0.086.
    y_s = (dist + std::fabs(dir)) / kTongueStretch;
    return;
  }
  // The factor grows by 0.1 a step and each step removes that share of what is left, so the tongue
  // speeds up as it returns: a pull of 100 goes to 90, 72, 50.4 and at last exactly 0. The lean in
  // dir is kept.
  cnt = std::min(cnt + kTongueRetract, 1.0);
  // Ten rises of 0.1 fall a hair short of 1: make the tenth one land.
  if (tc::approx_ge(cnt, 1)) cnt = 1;
  dist += (0 - dist) * cnt;
  y_s += (0 - y_s) * cnt;
}

// Swaps the two loops only if the other one is playing and this one is not, so calling it every
// step does not restart a sound. It relies on one loop already running, which on_create() sees to
// with the idle one.
void obj_short_17_tongue::start_loop(const char* loop, const char* other) {
  if (sound_playing(other) && !sound_playing(loop)) {
    stop_sound(other);
    snd(loop, 1);
  }
}

void obj_short_17_tongue::licking() {
  // One ice cream at most is returned, so a tip that touches two licks just one of them in that
  // step.
  tc::Ref<obj_short_17_ice> hit = tc::instance_in_circle<obj_short_17_ice>(t_x, t_y, kLickRadius,
                                                                          /*exact=*/true);
  if (obj_short_17_ice* ice = hit.get()) {
    // The animation starts only on the first step of contact, since anim then reads "action". Both
    // idle names are tested because the tongue begins in "idle2" but returns to "idle" after a
    // lick.
    if (anim == "idle2" || anim == "idle") {
      anim = "action";
      play_animation(*this, anim);
    }
    col = ice->col;
    start_loop(kLickLoop, kIdleLoop);
    ice->lick();
    // The coat keeps this colour after contact ends; only touching another ice cream changes it.
    if (tc::Skeleton* sk = tc::skeleton_of(*this)) sk->set_slot_colour(kCoatSlot, col, 1);
    return;
  }
  start_loop(kIdleLoop, kLickLoop);
  if (anim == "action") {
    anim = "idle";
    play_animation(*this, anim);
  }
}

void obj_short_17_tongue::on_draw() {
  tc::Renderer& r = tc::renderer();
  const double s = global.g_scale;
  const int w = std::max(1, static_cast<int>(std::ceil(spr_w)));
  const int h = surface_height();
  // The surface is kept between draws and made again only when it no longer exists.
  if (!r.surface_exists(surf)) surf = r.create_surface(w, h);
  // If the surface cannot be drawn to, the picture from an earlier draw is kept and shown again.
  if (r.surface_exists(surf) && r.set_target(surf)) {
    r.clear(tc::kBlack, 0);
    if (tc::Skeleton* sk = tc::skeleton_of(*this)) {
      const double most = 0.95 * s + kMostStretch;
      tc::Placement at;
      at.x = w / 2.0;
      // Leaves room under the origin for the part below it at the longest stretch. The origin
      // stays put while the tongue stretches: at g_scale 1 it lies at 531 - 1 - 16.7 = 513.3, with
      // about 511.6 needed above it.
      at.y = h - 1 - kTongueBelow * most;
      at.xscale = s;
      at.yscale = skeleton_yscale();
      tc::draw_skeleton(r, *sk, at);
    }
    r.reset_target();
    // At most one picture of the tongue lives at a time.
    if (spr_1 != tc::kNoPicture) r.free_picture(spr_1);
    // The origin is the middle of the bottom edge, so the picture turns about the tongue's root
    // when drawn with dir.
    spr_1 = r.picture_from_surface(surf, 0, 0, w, h, w / 2, h);
  }
  if (r.picture_exists(spr_1)) {
    clip_to_scene_square();
    r.draw_sprite(spr_1, 0, x, y, s, 0.95 * s, dir);
    r.reset_shader();
  }
  // The picture is replaced on each successful draw, so the mask must follow it. The scales and
  // angle set here are those the picture was drawn with, and mt_hit() reads them to match what is
  // on screen.
  mask_index = spr_1;
  image_xscale = s;
  image_yscale = 0.95 * s;
  image_angle = dir;
  const FrameworkGlobals& fw = framework_global();
  // The tip is estimated from lean and pull, not read from the skeleton. At full lean it moves 7 *
  // 25 = 175 sideways, and a pull of 280 raises it by 182.
  t_x = fw.g_x - 7 * dir;
  t_y = fw.g_y - 0.65 * dist + 180 * s;
}

// Takes the touch back through the drawing placement into the picture's own pixels, where a plain
// rectangle test is enough. The whole rectangle counts, transparent parts included.
bool obj_short_17_tongue::mt_hit(double px, double py) const {
  tc::Renderer& r = tc::renderer();
  if (spr_1 == tc::kNoPicture || !r.picture_exists(spr_1)) return false;
  const tc::Affine a = tc::Affine::place(x, y, image_angle, image_xscale, image_yscale);
  const double det = a.a * a.d - a.b * a.c;
  // A zero scale flattens the picture, and its placement cannot be inverted.
  if (det == 0) return false;
  const double dx = px - a.tx, dy = py - a.ty;
  const double lx = (a.d * dx - a.c * dy) / det, ly = (-a.b * dx + a.a * dy) / det;
  const tc::PictureInfo* info = r.picture_info(spr_1);
  if (!info) return false;
  // Shifts from origin-based to top-left coordinates. A touch exactly on the root gives v equal to
  // the height, which still counts.
  const double u = lx + info->xorigin, v = ly + info->yorigin;
  return u >= 0 && v >= 0 && u <= info->width && v <= info->height;
}

// Pull and stretch are cleared at once because on_step() stops with mt_enable at 0 and would not
// retract them. For the same reason the sound is switched here, not left to licking().
void obj_short_17_tongue::rest() {
  mt_enable = 0;
  press = 0;
  dist = 0;
  y_s = 0;
  stop_sound(kLickLoop);
  if (!sound_playing(kIdleLoop)) snd(kIdleLoop, 1);
}

// Runs at room end and again at cleanup. Resetting the ids makes a second call do nothing.
void obj_short_17_tongue::free_pictures() {
  tc::Renderer& r = tc::renderer();
  if (spr_1 != tc::kNoPicture) r.free_picture(spr_1);
  spr_1 = tc::kNoPicture;
  mask_index = tc::kNoPicture;
  if (surf != tc::kNoSurface) r.free_surface(surf);
  surf = tc::kNoSurface;
}

void obj_short_17_tongue::on_room_end() { free_pictures(); }
void obj_short_17_tongue::on_cleanup() { free_pictures(); }

// ---- controller ----

std::string obj_short_17_contr::intro() { return "shorts_g17_p1_" + global.short_color_name; }
std::string obj_short_17_contr::line() { return "shorts_g17_p2_" + global.short_color_name; }

void obj_short_17_contr::on_create() {
  open_short("ice_cream_for_tongue", 1, 1);
  correct_answ_cnt = 0;
  game_over_done = 0;
  intro_line = intro();
  task_start = TaskStart::task_line;
  task_line = line();
  hint_repeat_seconds = kIceHintSeconds;
  // Nine steps, one for each stage of the target ice cream; the other colours do not move the
  // gauge.
  gauge_total = kIceStages;
  spr_bg = load_sprite("spr_short_17_bg", "shorts/short_17/short_bg.png");
  forbidden_colors = {kWhiteIce, kLightBlue1, kLightBlue2};
  make_colors_list(2, 1);

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  tongue = tc::create<obj_short_17_tongue>(fw.g_x, fw.g_y + kTongueBelowScene * s, kTongueDepth);
  if (obj_short_17_tongue* t = tongue.get()) {
    t->contr = tc::ref_cast<obj_short_17_contr>(self());
    // After a restart the tongue can be used at once; otherwise it waits for
    // enable_play_objects().
    t->mt_enable = global.is_game_restart == 1 ? 1 : 0;
    t->image_speed = 0;  // held still under the canvas
  }
  for (int i = 0; i < kIceCount; ++i) {
    // Places the three at -200, 0 and 200 times the scale from the scene centre.
    auto ice = tc::create<obj_short_17_ice>(fw.g_x - kIceSpacing * s + kIceSpacing * s * i,
                                            fw.g_y + kIceRow * s, kIceDepth);
    if (!ice) continue;
    // Must be set before load_pictures(), which builds the picture names from it.
    ice->num = i;
    // A short list (too few colours to choose from) leaves the rest in the target colour.
    ice->col = static_cast<size_t>(i) < colors_list.size() ? colors_list[static_cast<size_t>(i)]
                                                          : global.short_color;
    ice->contr = tc::ref_cast<obj_short_17_contr>(self());
    ice->load_pictures();
    ices[static_cast<size_t>(i)] = ice;
  }
  create_hand(-s, -s, -38);
  src_prog_bar(*this);
}

void obj_short_17_contr::start_scene() {
  if (obj_short_17_tongue* t = tongue.get()) t->image_speed = 1;
}

void obj_short_17_contr::enable_play_objects() {
  if (obj_short_17_tongue* t = tongue.get()) t->mt_enable = 1;
}

// Returns the leftmost match, as several can share the target colour when the colour list was
// short.
obj_short_17_ice* obj_short_17_contr::target_ice() const {
  for (const auto& r : ices)
    if (obj_short_17_ice* i = r.get(); i && same_colour(i->col, global.short_color)) return i;
  return nullptr;
}

void obj_short_17_contr::idle_hint() {
  obj_short_17_tongue* t = tongue.get();
  obj_short_17_ice* ice = target_ice();
  if (!t || !ice) return;
  const double s = global.g_scale;
  call_short_help_hand(line(), t->x, t->y - 200 * s, ice->x, ice->y - 100 * s);
}

void obj_short_17_contr::licked_away(obj_short_17_ice& ice) {
  // The first one stays recorded, so end_from() can ignore an ice cream that finishes during the
  // few steps before the alarm.
  if (!licked_first) licked_first = tc::ref_cast<obj_short_17_ice>(ice.self());
}

void obj_short_17_contr::end_from(obj_short_17_ice& ice) {
  // A second ice cream licked away within the last steps changes nothing: the first decided.
  if (game_over_done == 1 || licked_first.get() != &ice) return;
  hide_help();
  // The score is settled before the game-over event is raised.
  if (!same_colour(ice.col, global.short_color)) f_koef = 0;
  event_user(kUserGameOver);
}

void obj_short_17_contr::on_user(int n) {
  if (n == kUserGameOver) {
    // A repeated game-over event stops here and does not reach ShortController a second time.
    if (game_over_done == 1) return;
    game_over_done = 1;
    if (obj_short_17_tongue* t = tongue.get()) t->rest();
  }
  ShortController::on_user(n);
}

void obj_short_17_contr::on_draw() {
  ShortController::on_draw();
  draw_backdrop(spr_bg);
}

}  // namespace game
