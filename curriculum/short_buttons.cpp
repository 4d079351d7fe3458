/*
 * Runs the buttons of a short's room and builds that room's set together with its controller.
 * Button actions arrive as on_user(kBtnAction), where guards drop those that come after another
 * way out has been taken. Next and restart freeze touches and close the canvas with a reason,
 * while back saves a finished game and goes to the menu. A short can register its own button kinds
 * with set_button_copies(), which must happen before create_short_btns() for them to be used
 * there.
 */
#include "curriculum/short_buttons.h"

#include <algorithm>
#include <map>

#include "curriculum/progress_file.h"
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
#include "platform/runtime/world.h"
#include "shell/analytics.h"
#include "shell/metrics.h"
#include "shell/rooms.h"
#include "shell/sprites.h"
#include "shell/touch_pool.h"
#include "shell/voice.h"

namespace game {

TC_REGISTER_KIND(obj_shorts_panel_button);
TC_REGISTER_KIND(obj_shorts_next_game_btn);
TC_REGISTER_KIND(obj_shorts_restart_game_btn);
TC_REGISTER_KIND(obj_shorts_repeat_task_btn);
TC_REGISTER_KIND(obj_short_btn_back);

namespace {

constexpr double kCornerOffset = 70;
constexpr double kSlideStep = 10;
constexpr double kCornerScale = 0.7;

int room_width() {
  const tc::Room* r = tc::world().room(tc::world().current_room());
  // The fixed size stands in when there is no current room to ask.
  return r ? r->width : 575;
}
int room_height() {
  const tc::Room* r = tc::world().room(tc::world().current_room());
  return r ? r->height : 1024;
}

void freeze_pool() {
  tc::world().for_each<obj_mtPool>([](obj_mtPool& p) { p.mt_freeze = 1; });
}

obj_short_canvas* room_canvas() { return tc::world().first<obj_short_canvas>().get(); }

// Only one way out of a short's room may act, so the end-of-game bookkeeping and its report
// are never done twice and the child lands where that way led. A room change asked for
// settles it for everyone; a closing canvas settles it for next and restart; a restart has
// already dropped this game's progress, so the back key no longer saves it either.
bool room_change_asked() { return tc::world().pending_room() != tc::kNoRoom; }

bool canvas_closing() {
  const obj_short_canvas* c = room_canvas();
  return c && c->state == 2;
}

// Narrower than canvas_closing(): a canvas closing for "game_end" does not count, so back can
// still act during it.
bool restart_closing() {
  const obj_short_canvas* c = room_canvas();
  return c && c->state == 2 && c->act == "game_restart";
}

// One panel with finish_move at 0 is enough to hold presses back; with no panel in the room
// nothing is held.
bool panel_still_rising() {
  bool rising = false;
  tc::world().for_each<obj_shorts_panel_btns>([&](obj_shorts_panel_btns& p) {
    if (p.finish_move == 0) rising = true;
  });
  return rising;
}

std::map<int, ShortButtonCopies>& button_copies() {
  // Built on first use, so a registration made during static initialisation already finds a
  // constructed map.
  static std::map<int, ShortButtonCopies> copies;
  return copies;
}

// The result points into the map and holds only until that short's entry is erased; null means the
// framework's kinds are used.
const ShortButtonCopies* copies_for_room(int room) {
  for (const auto& [number, copies] : button_copies())
    if (rm_short(number) == room) return &copies;
  return nullptr;
}

}  // namespace

// Registering a set with no kinds removes the short's entry, so it falls back to the framework's
// buttons.
void set_button_copies(int short_number, const ShortButtonCopies& copies) {
  if (!copies.btn_back && !copies.next_game_btn && !copies.restart_game_btn &&
      !copies.repeat_task_btn)
    button_copies().erase(short_number);
  else
    button_copies()[short_number] = copies;
}

void for_each_button_copy(const tc::KindInfo* ShortButtonCopies::*which,
                          const tc::KindInfo& framework,
                          const std::function<void(tc::Touchable&)>& fn) {
  for (const auto& [number, copies] : button_copies()) {
    const tc::KindInfo* copy = copies.*which;
    // A copy derived from the framework kind is left to the caller's own walk over that kind;
    // visiting it here as well would run fn on it twice.
    if (!copy || copy->is_a(framework)) continue;
    tc::world().for_each(*copy, [&](tc::Instance& i) {
      if (auto* b = dynamic_cast<tc::Touchable*>(&i)) fn(*b);
    });
  }
}

// Narrows the touchable walk to buttons built on obj_btn; copies of another base are passed over.
void for_each_repeat_task_btn(const std::function<void(obj_btn&)>& fn) {
  for_each_repeat_task_touchable([&](tc::Touchable& t) {
    if (auto* b = dynamic_cast<obj_btn*>(&t)) fn(*b);
  });
}

void for_each_repeat_task_touchable(const std::function<void(tc::Touchable&)>& fn) {
  tc::world().for_each<obj_shorts_repeat_task_btn>([&](obj_shorts_repeat_task_btn& b) { fn(b); });
  for_each_button_copy(&ShortButtonCopies::repeat_task_btn,
                       obj_shorts_repeat_task_btn::kind_info(), fn);
}

// ---- next-game and restart ----

void obj_shorts_panel_button::on_create() {
  image_xscale = image_yscale = global.g_scale;
  btn_align_type = tc::kAlignPanel;
  visible = false;
  // Switched off as well as hidden, so an unseen button takes no touch; neither is turned on again
  // here.
  mt_enable = 0;
}

void obj_shorts_panel_button::on_mt_press() {
  // A press before the panel has risen does nothing, not even the click.
  if (panel_still_rising()) return;
  obj_btn::on_mt_press();
  // Next and restart both set this flag; which of them was pressed shows only in the action that
  // follows.
  tc::world().for_each<obj_shorts_panel_btns>([](obj_shorts_panel_btns& p) { p.next_game = 1; });
}

void obj_shorts_next_game_btn::on_create() {
  sprite_index = load_sprite("spr_btn_next_game", kNextGamePicture);
  obj_shorts_panel_button::on_create();
}

void obj_shorts_next_game_btn::on_user(int n) {
  // These checks come before any change, so a refused press leaves the touch pool, the restart
  // flag and the canvas as they were.
  if (n != kBtnAction || win_end_exists() || room_change_asked() || canvas_closing()) return;
  freeze_pool();
  global.is_game_restart = 0;
  if (obj_short_canvas* c = room_canvas()) c->close("game_end");
  send_event("shorts", "tap_next_button");
}

void obj_shorts_restart_game_btn::on_create() {
  sprite_index = load_sprite("spr_btn_restart_game", kRestartGamePicture);
  obj_shorts_panel_button::on_create();
}

void obj_shorts_restart_game_btn::on_user(int n) {
  if (n != kBtnAction || win_end_exists() || room_change_asked() || canvas_closing()) return;
  freeze_pool();
  global.is_game_restart = 1;
  ShortsProgressFile progress;
  // The order matters: reloading first discards this game's unsaved changes, and dropping the game
  // from the queue comes after, since a reload would bring the stored queue back. If the reload
  // fails, the drop works on the record in memory.
  reload_shorts_map(global.shorts_map, progress.file());
  drop_from_queue(global.shorts_map, global.short_game_num);
  if (obj_short_canvas* c = room_canvas()) c->close("game_restart");
  send_event("shorts", "tap_retry_button");
}

// ---- repeat-task ----

void obj_shorts_repeat_task_btn::on_create() {
  sprite_index = load_sprite("spr_btn_repeat_task", kRepeatTaskPicture);
  image_xscale = image_yscale = kCornerScale;
  btn_align_type = tc::kAlignCorner;
  visible = false;
  image_alpha = 0;
  mt_enable = 0;
}

// Slides the button in from the right and out again. In a 575 wide room with view_x 0 it goes from
// 675 to 505 in 17 steps of 10, and back the same way once game_fin is 1.
void repeat_task_slide(tc::Instance& button, int& intro_fin, int game_fin) {
  button.y = global.view_y + kCornerOffset;
  if (intro_fin == 1) button.x = std::max(button.x - kSlideStep, 505 - global.view_x);
  if (game_fin == 1) {
    // Clearing the intro flag stops the inward slide from pulling against the outward one on later
    // steps.
    intro_fin = 0;
    if (button.x < room_width() + 100 - global.view_x) button.x += kSlideStep;
  }
}

// Refused after the game has finished and while a voice line is active. A missing controller does
// not block the press.
bool repeat_task_press_allowed(const tc::KindInfo* controller) {
  ShortController* c = controller_of_kind(controller);
  return !(c && c->finish_g == 1) && !voice_line_active();
}

void repeat_task_action(const tc::KindInfo* controller) {
  obj_short_hand_help* h = help_hand();
  if (!h) return;
  ShortController* c = controller_of_kind(controller);
  // Brings a waiting idle hint forward instead of showing one directly. A stopped alarm stays
  // stopped, and a hand already on screen is not asked for again.
  if (c && c->alarm[kAlarmIdleHint] > 0 && !h->shown()) c->alarm[kAlarmIdleHint] = 1;
  send_event("shorts", "repeat_button");
}

void obj_shorts_repeat_task_btn::on_step() {
  obj_btn::on_step();
  // Runs after the base step so that the slide's position is the one that stands.
  repeat_task_slide(*this, intro_fin, game_fin);
}

void obj_shorts_repeat_task_btn::on_mt_press() {
  if (repeat_task_press_allowed(par_id)) obj_btn::on_mt_press();
}

void obj_shorts_repeat_task_btn::on_user(int n) {
  if (n == kBtnAction) repeat_task_action(par_id);
}

// ---- back ----

void obj_short_btn_back::on_create() {
  sprite_index = load_sprite("spr_btnHome", kHomePicture);
  image_xscale = image_yscale = kCornerScale;
  btn_align_type = tc::kAlignCorner;
  track_back_key = true;
}

void obj_short_btn_back::on_step() {
  obj_btn::on_step();
  // Set on each step, after the base step, so the button follows a change of the view's top edge.
  y = global.view_y + kCornerOffset;
}

void obj_short_btn_back::on_user(int n) {
  // Tests restart_closing() and not canvas_closing(), so a child can still leave for the menu
  // while the next game is being opened.
  if (n != kBtnAction || room_change_asked() || restart_closing()) return;
  ShortController* c = controller_of_kind(contr_id);
  // Only a finished game is recorded; leaving midway goes to the menu without saving or reporting
  // a game end.
  if (c && c->finish_g == 1) {
    ShortsMap& m = global.shorts_map;
    const int room = tc::world().current_room();
    // The notes for these two shorts change the record, so they must come before the save that
    // writes it out.
    if (room == rm_short(8)) note_short_8_end(m, global.short_color);
    if (room == rm_short(41)) note_short_41_end(m);
    ShortsProgressFile progress;
    save_shorts_map(m, progress.file());
    short_metric_game_end(c->name, global.short_color_name, c->f_koef, c->koef);
  }
  room_goto_f(rm_menu);
  tc::Ref<obj_metric_control> metric = tc::world().first<obj_metric_control>();
  if (metric && metric->shorts_first_play == 1)
    send_event("shorts", "first_game_counter", first_game_counter());
}

// Takes the same path as a tap, guards included, but does nothing while the win screen exists.
void obj_short_btn_back::on_back_key() {
  if (win_end_exists()) return;
  on_user(kBtnAction);
}

// ---- room set-up ----

void create_short_btns(int room, const tc::KindInfo& controller) {
  tc::World& w = tc::world();
  const double rw = room_width(), rh = room_height(), g = global.g_scale;
  tc::InstRef c = w.create(controller, rw / 2, rh / 2 + 70, kControllerDepth);
  // The depth is corrected after creation because room_depth() has to be asked of the controller
  // object itself.
  if (auto* sc = dynamic_cast<ShortController*>(c.get())) sc->depth = sc->room_depth();
  const ShortButtonCopies* copies = copies_for_room(room);
  // Puts the short's own kind, where one is registered, in the framework button's place with the
  // same position and depth.
  auto make = [&](const tc::KindInfo* ShortButtonCopies::*which, const tc::KindInfo& kind,
                  double x, double y, int depth) {
    const tc::KindInfo* copy = copies ? copies->*which : nullptr;
    return w.create(copy ? *copy : kind, x, y, depth);
  };
  tc::InstRef back = make(&ShortButtonCopies::btn_back, obj_short_btn_back::kind_info(),
                          kCornerOffset, kCornerOffset, kCornerButtonDepth);
  // The button keeps the controller's kind, not the object, and looks the controller up when
  // pressed. A copy not derived from this class gets no kind here.
  if (auto* b = dynamic_cast<obj_short_btn_back*>(back.get())) b->contr_id = &controller;
  w.create(obj_shorts_panel_btns::kind_info(), rw / 2, rh - global.view_y, kPanelDepth);
  make(&ShortButtonCopies::next_game_btn, obj_shorts_next_game_btn::kind_info(), rw / 2 + 80 * g,
       0, kPanelButtonDepth);
  make(&ShortButtonCopies::restart_game_btn, obj_shorts_restart_game_btn::kind_info(),
       rw / 2 - 80 * g, 0, kPanelButtonDepth);
  // Starts 100 beyond the room's right edge, out of sight until repeat_task_slide() brings it in.
  tc::InstRef repeat = make(&ShortButtonCopies::repeat_task_btn,
                            obj_shorts_repeat_task_btn::kind_info(), rw + 100, kCornerOffset,
                            kCornerButtonDepth);
  if (auto* r = dynamic_cast<obj_shorts_repeat_task_btn*>(repeat.get())) r->par_id = &controller;
}

}  // namespace game
