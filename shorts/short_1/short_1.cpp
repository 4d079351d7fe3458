/*
 * Builds the bath and decides when its game is over. The controller's on_create() opens the short,
 * then loads the pictures, then creates the actors, which take their colours and pictures from
 * what it has prepared. Play comes back through answ_cnt: a duckling that reaches the mother sets
 * it and starts her "action", and the end of that animation on her front half calls
 * end_if_all_home(). The controller also keeps the queue of free home places and stops the bath's
 * sounds when the room ends.
 */
#include "shorts/short_1/short_1.h"

#include <algorithm>
#include <cmath>

#include "curriculum/short_buttons.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_progress.h"
#include "curriculum/short_rooms.h"
#include "game/globals.h"
#include "platform/audio/audio.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(1, obj_short_1_contr);
TC_REGISTER_KIND(obj_short_1_duck);
TC_REGISTER_KIND(obj_short_1_duck_back);

namespace {

constexpr double kHintLift = 20;  // not scaled

// Negated y, so whatever stands lower in the bath gets the smaller depth and is drawn in front: y
// 412.4 gives -412, y 430 gives -430. The pool also prefers the smallest depth, which keeps touch
// and drawing in step.
int depth_for(double y) { return -static_cast<int>(std::lround(y)); }

}  // namespace

obj_short_1_contr* short_1_controller() {
  return tc::world().first<obj_short_1_contr>().get();
}

// ---- the mother ----

void obj_short_1_duck::on_create() {
  take_skeleton(*this, "shorts/short_1/duck_frontside.json", "spr_short_1_duck_frontside");
  play_animation(*this, "idle");
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) sk->set_slot_colour("slot1_1", global.short_color);
  image_xscale = image_yscale = global.g_scale;
}

// Only the front half asks for the end, so a welcome that runs out leads to one check. The count
// is ready by then, as arrive_home() stores it in the same call that starts "action".
void obj_short_1_duck::on_animation_end(int track, const std::string& animation) {
  if (track != 0 || animation != "action") return;
  play_animation(*this, "idle");
  if (obj_short_1_contr* c = short_1_controller()) c->end_if_all_home();
}

void obj_short_1_duck_back::on_create() {
  take_skeleton(*this, "shorts/short_1/duck_backside.json", "spr_short_1_duck_backside");
  play_animation(*this, "idle");
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) sk->set_slot_colour("slot1_2", global.short_color);
  image_xscale = image_yscale = global.g_scale;
}

void obj_short_1_duck_back::on_animation_end(int track, const std::string& animation) {
  if (track == 0 && animation == "action") play_animation(*this, "idle");
}

// ---- the controller ----

std::string obj_short_1_contr::line() { return "shorts_g1_p2_" + global.short_color_name; }

void obj_short_1_contr::on_create() {
  // The room's own pool, before anything that takes touches.
  if (!short_1_pool()) tc::create<obj_short_1_mtPool>(0, 0, 0);
  open_short("duck_and_ducklings", kDucksWeight, 0);
  answ_cnt = 0;
  task_started = 0;
  intro_line = "shorts_g1_p1";
  task_start = TaskStart::task_line;
  task_line = line();
  hint_repeat_seconds = 14;
  gauge_total = kTargetDucklings;
  forbidden_colors = {kForbiddenWhite, kForbiddenBlack};
  make_colors_list(kDucklingCount - kTargetDucklings, kTargetDucklings);

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  swimming_zone = {fw.g_x - 187 * s, fw.g_x + 69 * s};
  targ_coords.clear();
  // release() takes the front entry for each duckling it accepts, so the order of kHomePlaces is
  // the order in which the places fill.
  for (const Point& p : kHomePlaces) targ_coords.push_back({fw.g_x + p.x * s, fw.g_y + p.y * s});
  spr_bg = load_sprite("spr_short_1_bg", "shorts/short_1/short_bg.png");
  for (int i = 0; i < kFoamPictures; ++i)
    sprs_foam[static_cast<size_t>(i)] =
        load_sprite("spr_short_1_foam" + std::to_string(i),
                    "shorts/short_1/foam" + std::to_string(i) + ".png", 1, 2);

  // Her halves lie at -3 and -1 because arrive_home() puts a duckling at -2, between them. Change
  // one of the three and the others must follow.
  duck = tc::create<obj_short_1_duck>(fw.g_x + 218 * s, fw.g_y + 61 * s, -3);
  duck_back = tc::create<obj_short_1_duck_back>(fw.g_x + 218 * s, fw.g_y + 61 * s, -1);
  tc::create<obj_short_1_soap>(fw.g_x - 289 * s, fw.g_y + 85 * s, -12);
  tc::create<obj_short_1_water>(fw.g_x - 153 * s, fw.g_y - 19 * s, -2);

  for (size_t d = 0; d < kDucklingStarts.size(); ++d) {
    const DucklingStart& st = kDucklingStarts[d];
    const double dx = fw.g_x + st.x * s, dy = fw.g_y + st.y * s;
    auto k = tc::create<obj_short_1_duckling>(dx, dy, depth_for(dy));
    if (!k) continue;
    // With a colour list shorter than seven, the remaining ducklings get the no-colour value
    // instead of a read past its end.
    const int colour = d < colors_list.size() ? colors_list[d] : kWhiteNoColour;
    k->set_up(static_cast<int>(d), colour, st.facing);
    ducklings[d] = k;
  }
  tc::Random& rng = tc::rng();
  for (size_t i = 0; i < kFoamStarts.size(); ++i) {
    auto f = tc::create<obj_short_1_foam>(fw.g_x + kFoamStarts[i].x * s,
                                          fw.g_y + kFoamStarts[i].y * s, -20);
    if (!f) continue;
    const double heading = static_cast<double>(rng.int_range(0, 359));
    f->set_up(sprs_foam[i], heading, rng.real_range(0.1, 0.4), /*full=*/true);
  }
  create_hand(-s, s, 12);
  src_prog_bar(*this);
  is_bar_show = 0;
  dist = 100;
}

void obj_short_1_contr::make_soap_bubble(double bx, double by, int bubble_depth) {
  tc::Random& rng = tc::rng();
  auto f = tc::create<obj_short_1_foam>(bx, by, bubble_depth);
  if (!f) return;
  const int pic = sprs_foam[static_cast<size_t>(rng.int_range(0, kFoamPictures - 1))];
  const double heading = static_cast<double>(rng.int_range(90, 270));
  f->set_up(pic, heading, rng.real_range(0.1, 0.4), /*full=*/false);
}

void obj_short_1_contr::on_alarm(int n) {
  if (n == kAlarmTaskStart) task_started = 1;
  // The toys answer during the intro and re-arm the hint; a hint then would take the hand
  // away from the intro, whose end starts the task.
  if (n == kAlarmIdleHint && task_started == 0) return;
  ShortController::on_alarm(n);
}

void obj_short_1_contr::on_user(int n) {
  ShortController::on_user(n);
  if (n == kUserTaskLineEnded)
    tc::world().for_each<obj_short_1_repeat_task_btn>(
        [](obj_short_1_repeat_task_btn& b) { b.intro_fin = 1; });
}

// Wakes only ducklings at rest. One gliding back to the water is passed over here and gets its
// touch in on_path_end().
void obj_short_1_contr::enable_play_objects() {
  for (auto& d : ducklings)
    if (d && d->fin == 0 && d->done == 0 && d->md == 0 && d->going == 0) d->mt_enable = 1;
}

void obj_short_1_contr::start_scene() {
  // Staggers the start: number 0 waits 6 and number 6 waits 6 + 4 * 6 = 30, so they do not set off
  // in step.
  for (auto& d : ducklings)
    if (d && d->md == 0 && d->done == 0) d->alarm[0] = 6 + 4 * d->num;
}

// Takes the first target duckling in array order that is not done; with none left, no hand is
// shown.
void obj_short_1_contr::idle_hint() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  for (auto& r : ducklings) {
    obj_short_1_duckling* d = r.get();
    if (!d || !d->is_target() || d->done != 0) continue;
    call_short_help_hand(line(), d->x, d->y - kHintLift, fw.g_x + 200 * s, fw.g_y + 13 * s);
    return;
  }
}

// The pool skips anything with mt_enable 0, so a duckling still held after this no longer hears
// its finger lift. That is why end_if_all_home() drops it itself.
void obj_short_1_contr::before_game_over() {
  for (auto& d : ducklings)
    if (d) d->mt_enable = 0;
}

void obj_short_1_contr::end_if_all_home() {
  if (answ_cnt != kTargetDucklings || finish_g == 1) return;
  hide_help();
  event_user(kUserGameOver);
  for (auto& r : ducklings) {
    obj_short_1_duckling* d = r.get();
    if (!d || d->md != 1) continue;
    // Set before release(), which gives touch back to a duckling dropped in the water while fin is
    // 0; on_path_end() checks it too after a glide.
    d->fin = 1;
    d->release();
  }
}

void obj_short_1_contr::on_draw() {
  ShortController::on_draw();
  draw_backdrop(spr_bg);
}

void obj_short_1_contr::on_room_end() {
  ShortController::on_room_end();
  targ_coords.clear();
  targ_coords.shrink_to_fit();
  // Nothing of the bath carries into the next room, whatever group it played in.
  for (const char* name : {snd_short_1_water_idle, snd_short_1_foam, snd_short_1_pop,
                           snd_short_1_splash, snd_short_1_home, snd_short_1_wrong,
                           snd_short_1_tap_open, snd_short_1_tap_close})
    if (tc::SoundAsset a = tc::audio().lookup(name)) tc::audio().stop(a);
}

}  // namespace game
