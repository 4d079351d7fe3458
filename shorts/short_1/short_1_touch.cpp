/*
 * Routes the room's touches and gives it its own buttons. Each step the pool reads one touch
 * frame, updates and releases the instances that fingers already hold, then hands a new press to a
 * single receiver. Buttons do not act on the press itself: it starts a short dip, and the dip's
 * end raises kBtnAction, which on_user() of each button answers. The pool's `enable` is the switch
 * they share: once take_the_room() clears it, touches and the back key are no longer read.
 */
#include "shorts/short_1/short_1_touch.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "curriculum/colour_table.h"
#include "curriculum/progress_file.h"
#include "curriculum/short_buttons.h"
#include "curriculum/short_canvas.h"
#include "curriculum/short_controller.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_panel.h"
#include "curriculum/short_shutters.h"
#include "curriculum/shorts_map.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "kit/button_align.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/input/input.h"
#include "platform/runtime/world.h"
#include "shell/analytics.h"
#include "shell/buttons.h"
#include "shell/metrics.h"
#include "shell/rooms.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/voice.h"
#include "shorts/short_1/short_1.h"

namespace game {

TC_REGISTER_KIND(obj_short_1_mtObj);
TC_REGISTER_KIND(obj_short_1_mtPool);
TC_REGISTER_KIND(obj_short_1_btn);
TC_REGISTER_KIND(obj_short_1_btn_back);
TC_REGISTER_KIND(obj_short_1_repeat_task_btn);
TC_REGISTER_KIND(obj_short_1_panel_btn);
TC_REGISTER_KIND(obj_short_1_next_game_btn);
TC_REGISTER_KIND(obj_short_1_restart_game_btn);

namespace {

// The shell's pool stands down while this one exists; the room set-up makes these copies.
const bool kHooksFilled = [] {
  set_own_pool_kind(&obj_short_1_mtPool::kind_info());
  set_button_copies(1, ShortButtonCopies{&obj_short_1_btn_back::kind_info(),
                                         &obj_short_1_next_game_btn::kind_info(),
                                         &obj_short_1_restart_game_btn::kind_info(),
                                         &obj_short_1_repeat_task_btn::kind_info()});
  return true;
}();

constexpr double kCornerOffset = 70;
constexpr double kCornerScale = 0.7;

// False when there is no panel at all, so only a panel in motion holds a press back.
bool panel_still_rising() {
  bool rising = false;
  tc::world().for_each<obj_shorts_panel_btns>([&](obj_shorts_panel_btns& p) {
    if (p.finish_move == 0) rising = true;
  });
  return rising;
}

// A press on a duckling of another colour goes to a duckling of the target colour under the
// same point, nearest first, when one is there to take it.
obj_short_1_mtObj* press_receiver(obj_short_1_mtObj& hit, double px, double py) {
  // Ducklings overlap as they swim, and one of another colour may lie in front of a target.
  // Anything that is not a duckling, or is a target already, keeps its press.
  auto* d = dynamic_cast<obj_short_1_duckling*>(&hit);
  if (!d || d->is_target()) return &hit;
  std::vector<std::pair<double, obj_short_1_duckling*>> under;
  tc::world().for_each<obj_short_1_duckling>([&](obj_short_1_duckling& o) {
    if (&o == d || !o.mt_bbox().contains(px, py)) return;
    under.emplace_back(std::hypot(o.x - px, o.y - py), &o);
  });
  std::stable_sort(under.begin(), under.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Ducklings at home or out of touch are passed over; if no target remains, the press stays with
  // the one that was hit.
  for (auto& [dist, o] : under)
    if (o->is_target() && o->done == 0 && o->mt_enable == 1) return o;
  return &hit;
}

}  // namespace

obj_short_1_mtPool* short_1_pool() { return tc::world().first<obj_short_1_mtPool>().get(); }

// ---- the pool ----

void obj_short_1_mtPool::on_begin_step() {
  (void)kHooksFilled;
  if (enable == 0) return;
  // The key is only noted here; back.fire() follows from the alarm.
  if (tc::input().key_pressed(tc::kKeyBack) && back.press()) alarm[0] = 1;
  route(TouchFrame::read(tc::input()));
}

void obj_short_1_mtPool::on_alarm(int n) {
  if (n == 0) back.fire();
}

// Releases are handled during the scan and the press after it. So when one finger drops a duckling
// in the same step as another finger takes a second one, the first has cleared md and the new
// press is accepted. One call delivers one press at most, even if two fingers come down together.
void obj_short_1_mtPool::route(const TouchFrame& f) {
  // A reference, not a bare pointer: a release handler later in the scan may destroy the
  // candidate, and get() is tested for null below.
  tc::Ref<obj_short_1_mtObj> best;
  int best_depth = INT_MAX;
  int best_dev = -1;
  tc::world().for_each<obj_short_1_mtObj>([&](obj_short_1_mtObj& t) {
    // This also cuts off an instance that is being held: without mt_enable it gets neither
    // movement nor its release.
    if (t.mt_enable == 0) return;
    for (int d = 0; d < tc::kTouchDevices && t.alive(); ++d) {
      // A device that neither holds the instance nor presses now cannot concern it; the hit
      // test (a skeleton's bounds, for most of this room) is left undone for it.
      if (t.mt_devId_p != d && !f.pressed[d]) continue;
      const bool hit = t.mt_hit(f.x[d], f.y[d]);
      if (t.mt_devId_p == d) {
        // The position is stored before the release handlers run, so they see where the finger
        // lifted.
        t.mt_mouse_xprev = t.mt_mouse_x;
        t.mt_mouse_yprev = t.mt_mouse_y;
        t.mt_mouse_x = f.x[d];
        t.mt_mouse_y = f.y[d];
        t.mt_over = hit ? 1 : 0;
      }
      // Strictly smaller, so among equal depths the first one visited keeps the press.
      if (f.pressed[d] && hit && t.depth < best_depth) {
        best = tc::ref_cast<obj_short_1_mtObj>(t.self());
        best_depth = t.depth;
        best_dev = d;
      }
      if (f.released[d] && t.mt_devId_p == d) {
        // on_mt_release() needs the finger over the instance, on_mt_global_release() does not; a
        // drag relies on the second. The first handler may destroy the instance, hence the check
        // between them.
        if (hit) t.on_mt_release();
        if (!t.alive()) break;
        t.on_mt_global_release();
        t.mt_over = 0;
        t.mt_devId_p = -1;
      }
    }
  });
  obj_short_1_mtObj* hit = best.get();
  if (!hit) return;
  const double px = f.x[best_dev], py = f.y[best_dev];
  obj_short_1_mtObj* t = press_receiver(*hit, px, py);
  // Stored on the receiver, which may not be the one that was hit, and before on_mt_press(),
  // because a duckling works out its grip offset from mt_mouse_x and mt_mouse_y.
  t->mt_devId_p = best_dev;
  t->mt_mouse_xprev = t->mt_mouse_x;
  t->mt_mouse_yprev = t->mt_mouse_y;
  t->mt_mouse_x = px;
  t->mt_mouse_y = py;
  t->mt_over = 1;
  t->on_mt_press();
}

// ---- the copies' button behaviour ----

void obj_short_1_btn::on_mt_press() {
  // Frozen from the press to the end of the dip, so quick repeated taps give one action. It also
  // protects the stored start scale, which would otherwise be taken from a half-dipped button.
  if (btn_frozen == 1) return;
  if (btn_pos == 0) {
    snd(snd_click2);
    btn_pos = btn_delta_pos;
    btn_step = 0;
    btn_start_x_scale = image_xscale;
    btn_start_y_scale = image_yscale;
    btn_end_x_scale = image_xscale * obj_btn::kDipDepth;
    btn_end_y_scale = image_yscale * obj_btn::kDipDepth;
    btn_frozen = 1;
  }
}

// Scales down to the dip and back, then fires. With a delta of 0.1 there are 10 - 1 = 9 steps:
// step 1 gives btn_pos 0.2 and c 0.6, step 4 gives 0.5 and c 0, the deepest point, and step 9 is
// set to exactly 1, where c is 1 and the start scale returns. Counting steps avoids waiting for a
// sum of fractions to reach 1.
void obj_short_1_btn::on_step() {
  if (btn_pos == 0) return;
  ++btn_step;
  // A zero or negative delta falls back to 0.1, which keeps the division below valid.
  const double delta = btn_delta_pos > 0 ? btn_delta_pos : 0.1;
  const long steps = std::max(1L, std::lround(1.0 / delta) - 1);
  btn_pos = btn_step >= steps ? 1.0 : std::min(1.0, delta * (btn_step + 1));
  const double c = std::fabs(2 * btn_pos - 1);
  image_xscale = btn_end_x_scale + (btn_start_x_scale - btn_end_x_scale) * c;
  image_yscale = btn_end_y_scale + (btn_start_y_scale - btn_end_y_scale) * c;
  if (btn_pos >= 1) {
    // The button is put back to rest before the event, since the action may leave the room.
    btn_pos = 0;
    btn_step = 0;
    btn_frozen = 0;
    event_user(kBtnAction);
  }
}

void obj_short_1_btn::on_room_start() {
  if (btn_auto_align == 1) align_to_visible_area(*this, btn_align_type);
}

void obj_short_1_btn::on_draw() {
  if (!visible || !picture_exists(sprite_index)) return;
  tc::renderer().draw_sprite(sprite_index, image_index, x, y, image_xscale, image_yscale,
                             image_angle, image_blend, image_alpha);
}

// ---- back ----

void obj_short_1_btn_back::on_create() {
  // The room set-up links only the framework's own buttons to the controller.
  contr_id = &obj_short_1_contr::kind_info();
  sprite_index = load_sprite("spr_btnHome", kHomePicture);
  image_xscale = image_yscale = kCornerScale;
  btn_align_type = tc::kAlignCorner;
  track_back_key = true;
}

void obj_short_1_btn_back::on_step() {
  obj_short_1_btn::on_step();
  // Follows the top of the view each step, so the button keeps its distance when view_y changes.
  y = global.view_y + kCornerOffset;
}

// Leaving after the game is over saves the map and reports the score; leaving in the middle does
// neither here. The controller is read before the room change is asked for.
void obj_short_1_btn_back::on_user(int n) {
  if (n != kBtnAction) return;
  ShortController* c = controller_of_kind(contr_id);
  if (c && c->finish_g == 1) {
    ShortsProgressFile progress;
    save_shorts_map(global.shorts_map, progress.file());
    short_metric_game_end(c->name, global.short_color_name, c->f_koef, c->koef);
  }
  // The bath's running water and every line go with the child; the menu starts its music.
  tc::audio().stop_all();
  room_goto_f(rm_menu);
  tc::Ref<obj_metric_control> metric = tc::world().first<obj_metric_control>();
  if (metric && metric->shorts_first_play == 1)
    send_event("shorts", "first_game_counter", first_game_counter());
}

void obj_short_1_btn_back::on_back_key() {
  // The key skips the dip and acts at once, but does nothing while the win-end window exists.
  if (win_end_exists()) return;
  on_user(kBtnAction);
}

// ---- repeat-task ----

void obj_short_1_repeat_task_btn::on_create() {
  par_id = &obj_short_1_contr::kind_info();
  sprite_index = load_sprite("spr_btn_repeat_task", kRepeatTaskPicture);
  image_xscale = image_yscale = kCornerScale;
  btn_align_type = tc::kAlignCorner;
  visible = false;
  image_alpha = 0;
  mt_enable = 0;
}

void obj_short_1_repeat_task_btn::on_step() {
  obj_short_1_btn::on_step();
  // `hide_help` retires it by taking its touch away (nothing else does once it is in); and a
  // game that is over never has it back, whatever ends later.
  ShortController* c = controller_of_kind(par_id);
  if ((intro_fin == 1 && mt_enable == 0) || (c && c->finish_g == 1)) game_fin = 1;
  repeat_task_slide(*this, intro_fin, game_fin);
}

void obj_short_1_repeat_task_btn::on_mt_press() {
  if (repeat_task_press_allowed(par_id)) obj_short_1_btn::on_mt_press();
}

void obj_short_1_repeat_task_btn::on_user(int n) {
  if (n == kBtnAction) repeat_task_action(par_id);
}

// ---- next and restart ----

void obj_short_1_panel_btn::on_create() {
  image_xscale = image_yscale = 1;
  btn_align_type = tc::kAlignPanel;
  visible = false;
  mt_enable = 0;
}

void obj_short_1_panel_btn::on_mt_press() {
  if (panel_still_rising()) return;
  obj_short_1_mtPool* pool = short_1_pool();
  if (pool && pool->enable == 0) return;
  obj_short_1_btn::on_mt_press();
}

// Lets one button decide what follows. Next and restart can both be dipping under two fingers;
// whichever finishes first clears `enable`, and the other gets false and does nothing. Without a
// pool it still returns true.
bool obj_short_1_panel_btn::take_the_room() {
  if (win_end_exists()) return false;
  obj_short_1_mtPool* pool = short_1_pool();
  if (pool && pool->enable == 0) return false;
  if (pool) pool->enable = 0;
  return true;
}

void obj_short_1_next_game_btn::on_create() {
  sprite_index = load_sprite("spr_btn_next_game", kNextGamePicture);
  obj_short_1_panel_btn::on_create();
  btn_align_type = tc::kAlignPanel;
}

void obj_short_1_next_game_btn::on_user(int n) {
  if (n != kBtnAction || !take_the_room()) return;
  // Cleared here and set to 1 by restart; a duckling's set_up() reads it to decide whether it can
  // be touched from the outset.
  global.is_game_restart = 0;
  if (obj_short_canvas* c = tc::world().first<obj_short_canvas>().get()) c->close("game_end");
  send_event("shorts", "tap_next_button");
}

void obj_short_1_restart_game_btn::on_create() {
  sprite_index = load_sprite("spr_btn_restart_game", kRestartGamePicture);
  obj_short_1_panel_btn::on_create();
}

void obj_short_1_restart_game_btn::on_user(int n) {
  if (n != kBtnAction || !take_the_room()) return;
  global.is_game_restart = 1;
  ShortsProgressFile progress;
  // Reload first, then drop this game from the queue, so that the drop applies to the map as
  // reloaded.
  reload_shorts_map(global.shorts_map, progress.file());
  drop_from_queue(global.shorts_map, global.short_game_num);
  if (obj_short_canvas* c = tc::world().first<obj_short_canvas>().get())
    c->close("game_restart");
  send_event("shorts", "tap_retry_button");
}

}  // namespace game
