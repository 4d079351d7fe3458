/*
 * Plays a drag-and-drop round in which sheep are carried from a field to a trailer. The controller
 * places and colours the flock, and start_scene sets the frozen sheep, tractor and trailer moving.
 * A release either settles a sheep where it is or sends it along a path; a path that ends at the
 * trailer leads to sheep_arrived, which scores the sheep. The last target sheep raises the
 * tractor's finish flag, which the tractor acts on when its current reaction ends: it plays the
 * finish and then sends game over.
 */
#include "shorts/short_4/short_4.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_progress.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/motion/path.h"
#include "platform/runtime/random.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(4, obj_short_4_contr);
TC_REGISTER_KIND(obj_short_4_sheep);
TC_REGISTER_KIND(obj_short_4_traktor);
TC_REGISTER_KIND(obj_short_4_pricep);

namespace {

// A target sheep adds one step and a wrong one takes one away, so kTargetSheep right sheep without
// a mistake add up to kFarmerWeight.
constexpr double kStep = kFarmerWeight / kTargetSheep;
constexpr double kSheepHalfWidth = 60, kSheepHalfHeight = 45;  // skeleton units

struct Place {
  double dx, dy, facing;
};
constexpr Place kPlaces[kSheepCount] = {
    {142, -200, -1}, {-67, -202, 1}, {-190, -180, -1}, {30, -136, 1},  {200, -103, -1},
    {-112, -129, 1}, {-232, -61, 1}, {105, -49, 1},    {230, 5, -1},   {-29, -46, -1},
    {-205, 33, -1},  {94, 26, -1},   {-100, 57, 1}};

const char* const kLoadedTracks[kTargetSheep] = {"l_s1", "l_s2", "l_s3", "r_s1", "r_s2", "r_s3"};

double distance(double ax, double ay, double bx, double by) {
  return std::hypot(ax - bx, ay - by);
}

// The bounds are offsets from the scene centre in unscaled units, edges included.
bool in_area(double px, double py, double l, double t, double r, double b) {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  return px >= fw.g_x + l * s && px <= fw.g_x + r * s && py >= fw.g_y + t * s &&
         py <= fw.g_y + b * s;
}

void draw_clipped(tc::Instance& inst) {
  clip_to_scene_square();
  inst.draw_self();
  tc::renderer().reset_shader();
}

}  // namespace

obj_short_4_contr* short_4_controller() { return tc::world().first<obj_short_4_contr>().get(); }

// ---- sheep ----

bool obj_short_4_sheep::is_target() const { return same_colour(col, global.short_color); }

bool obj_short_4_sheep::flying() const { return tc::path_active(*this); }

void obj_short_4_sheep::tint() {
  if (tc::Skeleton* s = tc::skeleton_of(*this)) s->set_slot_colour_prefix("slot1", col);
}

void obj_short_4_sheep::on_create() {
  take_skeleton(*this, "shorts/short_4/sheep.json", "spr_short_4_sheep");
  play_animation(*this, "s_idle");
  image_speed = 0;
  mt_enable = global.is_game_restart == 1 ? 1 : 0;
}

void obj_short_4_sheep::on_alarm(int n) {
  if (n == 0) image_speed = 1;
}

// A carried sheep grows by 0.01 a step and a released one shrinks by 0.05 a step. With a resting
// size of 0.8 it reaches 1.0 after 20 steps and is back after 4. The sign is kept apart so that
// resizing never turns the sheep round. A sheep bound for the trailer has done set and keeps its
// size.
void obj_short_4_sheep::on_step() {
  const double rest = std::fabs(start_scale);
  const double sign = image_xscale < 0 ? -1 : 1;
  double size = std::fabs(image_xscale);
  if (md == 1) {
    // A sheep already larger than full size keeps its size while carried.
    size = std::clamp(size + 0.01, rest, std::max(1.0, rest));
  } else if (done == 0 && !tc::approx_eq(size, rest)) {
    size = size < rest ? rest : std::max(rest, size - 0.05);
  }
  image_xscale = sign * size;
  image_yscale = size;
  obj_drag::on_step();
}

void obj_short_4_sheep::on_mt_press() {
  obj_short_4_contr* c = short_4_controller();
  const obj_short_4_pricep* p = c ? c->pricep.get() : nullptr;
  // Waiting for "p_idle" blocks pick-ups both while the trailer plays its start and once it plays
  // its finish.
  if (!p || animation_of(*p) != "p_idle") return;
  if (c->any_sheep_held() || flying() || done == 1) return;
  obj_drag::on_mt_press();
  hide_short_help_hand();
  play_animation(*this, "s_up", false);
  snd(snd_short_4_pick);
  // Home is taken afresh at each pick-up, so a sheep moved within the field later returns to its
  // newest resting place, not to its first one.
  start_xx = x;
  start_yy = y;
  depth = kHeldSheepDepth;
}

void obj_short_4_sheep::on_mt_global_release() {
  if (md != 1) return;
  obj_drag::on_mt_global_release();
  // Touch goes off for every outcome and comes back on at once only where the sheep lies down. A
  // sheep flying home gets it back in on_path_end; one bound for the trailer does not.
  mt_enable = 0;
  obj_short_4_contr* c = short_4_controller();
  // The trailer must be tested before the field because the two areas overlap between 90 and 120
  // below the centre. At scale 1 a sheep dropped at (0, 100) from the centre lies in both and goes
  // to the trailer.
  if (in_area(x, y, -70, 90, 250, 270)) {
    done = 1;
    const FrameworkGlobals& fw = framework_global();
    targ_xx = fw.g_x + 85 * global.g_scale;
    targ_yy = fw.g_y + 145 * global.g_scale;
    glide_to(targ_xx, targ_yy, kSheepFlySpeed);
  } else if (in_area(x, y, -320, -170, 320, 120)) {
    mt_enable = 1;
    play_animation(*this, "s_down", false);
    if (c) c->relayer(*this);
  } else if (!send_home_or_snap(start_xx, start_yy, kSheepHomeSnap, /*snap_near=*/false)) {
    // A sheep let go this near home lies down where it is.
    mt_enable = 1;
    play_animation(*this, "s_down", false);
  }
  if (c) c->arm_idle_hint(12);
}

// Both flights end here; done tells them apart, and the distance check accepts the end only within
// one unit of the intended point.
void obj_short_4_sheep::on_path_end() {
  obj_short_4_contr* c = short_4_controller();
  if (done != 1 && distance(x, y, start_xx, start_yy) <= 1) {
    if (c) c->relayer(*this);
    mt_enable = 1;
    play_animation(*this, "s_down", false);
    return;
  }
  if (done == 1 && distance(x, y, targ_xx, targ_yy) <= 1 && c) c->sheep_arrived(*this);
}

void obj_short_4_sheep::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  if (animation == "s_up")
    play_animation(*this, "s_fly");
  else if (animation == "s_down")
    play_animation(*this, "s_idle");
  else if (animation == "s_jump")
    tc::destroy(self());
}

void obj_short_4_sheep::on_draw() { draw_clipped(*this); }

// Sheep facing the other way have a negative image_xscale; without fabs their left and right edges
// would swap.
tc::HitRect obj_short_4_sheep::mt_bbox() const {
  const double hw = kSheepHalfWidth * std::fabs(image_xscale);
  const double hh = kSheepHalfHeight * std::fabs(image_yscale);
  return {x - hw, y - hh, x + hw, y + hh};
}

// ---- tractor and trailer ----

void obj_short_4_traktor::on_create() {
  take_skeleton(*this, "shorts/short_4/traktor.json", "spr_short_1_traktor");
  image_xscale = image_yscale = global.g_scale;
  if (tc::Skeleton* s = tc::skeleton_of(*this)) s->set_slot_colour_prefix("slot2", global.short_color);
  play_animation(*this, "t_start", false);
  image_speed = 0;
}

void obj_short_4_traktor::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  obj_short_4_contr* c = short_4_controller();
  if (animation == "t_start") {
    play_animation(*this, "t_idle");
  } else if (animation == "good_s" || animation == "bad_s") {
    // A wrong sheep landing after the sixth replaces its "good_s"; the finish still follows.
    if (finish == 1) {
      play_animation(*this, "t_finish", false);
      snd(snd_short_4_finish);
      if (c && c->pricep) play_animation(*c->pricep, "p_finish", false);
    } else {
      play_animation(*this, "t_idle");
    }
  } else if (animation == "t_finish") {
    image_speed = 0;
    if (c) c->event_user(kUserGameOver);
  }
}

void obj_short_4_traktor::on_draw() { draw_clipped(*this); }

void obj_short_4_pricep::on_create() {
  take_skeleton(*this, "shorts/short_4/pricep.json", "spr_short_1_pricep");
  image_xscale = image_yscale = global.g_scale;
  if (tc::Skeleton* s = tc::skeleton_of(*this)) s->set_slot_colour_prefix("slot3", global.short_color);
  play_animation(*this, "p_start", false);
  image_speed = 0;
}

void obj_short_4_pricep::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  if (animation == "p_start") play_animation(*this, "p_idle");
}

// The count serves as both track number and one-based index: the first loaded sheep plays "l_s1"
// on track 1. Track 0 stays free for the trailer's own animation, and earlier sheep keep their
// tracks.
void obj_short_4_pricep::show_loaded(int n) {
  if (n < 1 || n > kTargetSheep) return;
  if (tc::Skeleton* s = tc::skeleton_of(*this)) s->set_animation(n, kLoadedTracks[n - 1], false);
}

void obj_short_4_pricep::on_draw() { draw_clipped(*this); }

// ---- controller ----

void obj_short_4_contr::on_create() {
  open_short("colored_farmer", kFarmerWeight, 0);
  correct_answ_cnt = 0;
  intro_line = "shorts_g4_p1_" + global.short_color_name;
  task_start = TaskStart::direct;
  task_hint_seconds = 10;
  hint_repeat_seconds = 14;
  gauge_total = kTargetSheep;
  cnt1 = cnt2 = 0;
  spr_back = load_sprite("spr_short_4_bg_back", "shorts/short_4/short_bg_back.png");
  spr_front = load_sprite("spr_short_4_bg_front", "shorts/short_4/short_bg_front.png");
  spr_cloud1 = load_sprite("spr_short_4_bg_cloud1", "shorts/short_4/cloud1.png");
  spr_cloud2 = load_sprite("spr_short_4_bg_cloud2", "shorts/short_4/cloud2.png");

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  // The thirteen sheep start at depths -1 to -13, so -15 and -14 keep the tractor and trailer out
  // of their range.
  traktor = tc::create<obj_short_4_traktor>(fw.g_x, fw.g_y, -15);
  pricep = tc::create<obj_short_4_pricep>(fw.g_x, fw.g_y, -14);

  forbidden_colors = {kGreen};
  make_colors_list(kSheepCount - kTargetSheep, kTargetSheep);
  // Shuffling spreads the target colour over the places, since colours are then handed out by
  // index.
  tc::rng().shuffle(colors_list);

  for (int i = 0; i < kSheepCount; ++i) {
    const Place& p = kPlaces[i];
    auto r = tc::create<obj_short_4_sheep>(fw.g_x + p.dx * s, fw.g_y + p.dy * s, -1 - i);
    if (obj_short_4_sheep* sh = r.get()) {
      sh->num = i;
      // Size grows with the index: sheep 0 starts at g_scale - 0.24 and sheep 12 at exactly
      // g_scale. relayer uses the same 0.02 spacing.
      const double size = s - 0.24 + 0.02 * i;
      sh->start_scale = size * p.facing;
      sh->image_xscale = sh->start_scale;
      sh->image_yscale = size;
      sh->start_xx = sh->x;
      sh->start_yy = sh->y;
      if (static_cast<size_t>(i) < colors_list.size()) sh->col = colors_list[i];
      sh->tint();
    }
    sheep[i] = r;
  }
  snd(snd_short_4_ambience, 1);
  create_hand(s, s);
  src_prog_bar(*this);
}

void obj_short_4_contr::on_user(int n) {
  // Once finish_g is 1 a repeated game-over event is dropped before it reaches the base class.
  if (n == kUserGameOver && finish_g == 1) return;
  ShortController::on_user(n);
}

void obj_short_4_contr::start_scene() {
  if (obj_short_4_traktor* t = traktor.get()) t->image_speed = 1;
  if (obj_short_4_pricep* p = pricep.get()) p->image_speed = 1;
  snd(snd_short_4_engine);
  // Staggered alarms keep the flock from idling in unison: sheep 0 wakes after one step, sheep 12
  // after thirteen.
  for (auto& r : sheep)
    if (obj_short_4_sheep* sh = r.get()) sh->alarm[0] = 1 + sh->num;
}

void obj_short_4_contr::enable_play_objects() { set_sheep_touchable(true); }

// Switching off applies to every sheep still present, but switching on skips those in flight or
// already given to the trailer, which must not be grabbed again.
void obj_short_4_contr::set_sheep_touchable(bool on) {
  for (auto& r : sheep) {
    obj_short_4_sheep* sh = r.get();
    if (!sh) continue;
    if (!on)
      sh->mt_enable = 0;
    else if (!sh->flying() && sh->done == 0)
      sh->mt_enable = 1;
  }
}

bool obj_short_4_contr::any_sheep_held() const {
  for (const auto& r : sheep)
    if (const obj_short_4_sheep* sh = r.get(); sh && sh->md == 1) return true;
  return false;
}

// Sorts the sheep still in the field by y and gives those lower in the scene smaller depths; the
// stable sort keeps array order for equal heights. Every sheep gets a new depth, but only the
// settling one a new resting size. With ten left, the topmost place gives g_scale - 0.18 and the
// lowest g_scale.
void obj_short_4_contr::relayer(obj_short_4_sheep& settling) {
  std::vector<obj_short_4_sheep*> flock;
  for (auto& r : sheep)
    if (obj_short_4_sheep* sh = r.get(); sh && sh->done == 0) flock.push_back(sh);
  std::stable_sort(flock.begin(), flock.end(),
                   [](const obj_short_4_sheep* a, const obj_short_4_sheep* b) { return a->y < b->y; });
  const int n = static_cast<int>(flock.size());
  for (int k = 0; k < n; ++k) {
    obj_short_4_sheep* sh = flock[static_cast<size_t>(k)];
    sh->depth = -1 - k;
    if (sh != &settling) continue;
    const double sign = sh->image_xscale < 0 ? -1 : 1;
    sh->start_scale = (global.g_scale - 0.02 * (n - 1) + 0.02 * k) * sign;
  }
}

void obj_short_4_contr::sheep_arrived(obj_short_4_sheep& s) {
  s.depth = kLoadedSheepDepth;
  snd(snd_short_4_land);
  obj_short_4_traktor* t = traktor.get();
  if (s.is_target()) {
    if (t) play_animation(*t, "good_s", false);
    ++correct_answ_cnt;
    f_koef += kStep;
  } else {
    if (t) play_animation(*t, "bad_s", false);
    f_koef -= kStep;
  }
  // A wrong sheep may still be in flight when the last target lands. The finish test keeps its
  // arrival from running this block again.
  if (correct_answ_cnt == kTargetSheep && (!t || t->finish == 0)) {
    set_sheep_touchable(false);
    if (t) t->finish = 1;
    hide_help();
  }
  if (s.is_target()) {
    s.visible = false;
    // The count was raised above, so it already names this sheep's track. The sheep itself is
    // merely hidden, as the trailer's skeleton shows it from here on.
    if (obj_short_4_pricep* p = pricep.get()) p->show_loaded(correct_answ_cnt);
  } else {
    play_animation(s, "s_jump", false);
    snd(snd_short_4_jump);
  }
}

void obj_short_4_contr::idle_hint() {
  for (auto& r : sheep) {
    obj_short_4_sheep* sh = r.get();
    if (!sh || !sh->is_target() || sh->done != 0) continue;
    const FrameworkGlobals& fw = framework_global();
    const double s = global.g_scale;
    if (obj_short_hand_help* h = hand.get()) h->image_xscale = tc::approx_ge(sh->x, fw.g_x) ? -s : s;
    // The hint runs from just above the first waiting target sheep to a point inside the trailer's
    // drop area, so following it exactly counts as a delivery.
    call_short_help_hand("shorts_g4_p2_" + global.short_color_name, sh->x, sh->y - 20,
                         fw.g_x + 100 * s, fw.g_y + 110 * s);
    return;
  }
}

// Each counter advances once per draw and wraps by jumping back. At scale 1 the first cloud
// travels from 410 left of the centre to 310 right of it, the second from 350 left to 360 right.
void obj_short_4_contr::drift_clouds() {
  cnt1 += 0.175;
  if (cnt1 > 450) cnt1 = -270;
  cnt2 += 0.175;
  if (cnt2 > 250) cnt2 = -460;
}

void obj_short_4_contr::on_draw() {
  ShortController::on_draw();
  draw_backdrop(spr_back);
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  tc::Renderer& r = tc::renderer();
  // Clouds are drawn between the two backdrops, so they pass behind the front picture, and are
  // clipped because their paths reach beyond the scene's sides.
  clip_to_scene_square();
  if (picture_exists(spr_cloud1)) r.draw_sprite(spr_cloud1, 0, fw.g_x - 140 * s + cnt1, fw.g_y - 290 * s, s, s);
  if (picture_exists(spr_cloud2)) r.draw_sprite(spr_cloud2, 0, fw.g_x + 110 * s + cnt2, fw.g_y - 270 * s, s, s);
  r.reset_shader();
  drift_clouds();
  draw_backdrop(spr_front);
}

}  // namespace game
