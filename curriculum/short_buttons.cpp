#include "curriculum/short_buttons.h"

#include <algorithm>
#include <string>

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

bool panel_still_rising() {
  bool rising = false;
  tc::world().for_each<obj_shorts_panel_btns>([&](obj_shorts_panel_btns& p) {
    if (p.finish_move == 0) rising = true;
  });
  return rising;
}

// A copy of a framework button that short 1 brings, when it exists in this build.
tc::InstRef create_named(const char* kind, const tc::KindInfo& fallback, double x, double y,
                         int depth) {
  const tc::KindInfo* k = tc::find_kind(kind);
  return tc::world().create(k ? *k : fallback, x, y, depth);
}

}  // namespace

void for_each_repeat_task_btn(const std::function<void(obj_btn&)>& fn) {
  tc::world().for_each<obj_shorts_repeat_task_btn>([&](obj_shorts_repeat_task_btn& b) { fn(b); });
  const tc::KindInfo* copy = tc::find_kind("obj_short_1_repeat_task_btn");
  if (copy && !copy->is_a(obj_shorts_repeat_task_btn::kind_info()))
    tc::world().for_each(*copy, [&](tc::Instance& i) {
      if (auto* b = dynamic_cast<obj_btn*>(&i)) fn(*b);
    });
}

// ---- next-game and restart ----

void obj_shorts_panel_button::on_create() {
  image_xscale = image_yscale = global.g_scale;
  btn_align_type = tc::kAlignPanel;
  visible = false;
  mt_enable = 0;
}

void obj_shorts_panel_button::on_mt_press() {
  // A press before the panel has risen does nothing, not even the click.
  if (panel_still_rising()) return;
  obj_btn::on_mt_press();
  tc::world().for_each<obj_shorts_panel_btns>([](obj_shorts_panel_btns& p) { p.next_game = 1; });
}

void obj_shorts_next_game_btn::on_create() {
  sprite_index = load_sprite("spr_btn_next_game", kNextGamePicture);
  obj_shorts_panel_button::on_create();
}

void obj_shorts_next_game_btn::on_user(int n) {
  if (n != 15 || win_end_exists()) return;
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
  if (n != 15 || win_end_exists()) return;
  freeze_pool();
  global.is_game_restart = 1;
  ShortsProgressFile progress;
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

void obj_shorts_repeat_task_btn::on_step() {
  obj_btn::on_step();
  y = global.view_y + kCornerOffset;
  if (intro_fin == 1) x = std::max(x - kSlideStep, 505 - global.view_x);
  if (game_fin == 1) {
    intro_fin = 0;
    if (x < room_width() + 100 - global.view_x) x += kSlideStep;
  }
}

void obj_shorts_repeat_task_btn::on_mt_press() {
  ShortController* c = controller_of_kind(par_id);
  if ((c && c->finish_g == 1) || voice_line_active()) return;
  obj_btn::on_mt_press();
}

void obj_shorts_repeat_task_btn::on_user(int n) {
  if (n != 15) return;
  obj_short_hand_help* h = help_hand();
  if (!h) return;
  ShortController* c = controller_of_kind(par_id);
  if (c && c->alarm[10] > 0 && !h->shown()) c->alarm[10] = 1;
  send_event("shorts", "repeat_button");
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
  y = global.view_y + kCornerOffset;
}

void obj_short_btn_back::on_user(int n) {
  if (n != 15) return;
  ShortController* c = controller_of_kind(contr_id);
  if (c && c->finish_g == 1) {
    ShortsMap& m = global.shorts_map;
    const int room = tc::world().current_room();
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

void obj_short_btn_back::on_back_key() {
  if (win_end_exists()) return;
  on_user(15);
}

// ---- room set-up ----

void create_short_btns(int room, const tc::KindInfo& controller) {
  tc::World& w = tc::world();
  const double rw = room_width(), rh = room_height(), g = global.g_scale;
  tc::InstRef c = w.create(controller, rw / 2, rh / 2 + 70, kControllerDepth);
  if (tc::Instance* ci = c.get(); ci && std::string(controller.name) == "obj_short_45_contr")
    ci->depth = -2;
  const bool own_copies = room == rm_short(1);
  auto make = [&](const char* copy, const tc::KindInfo& kind, double x, double y, int depth) {
    return own_copies ? create_named(copy, kind, x, y, depth) : w.create(kind, x, y, depth);
  };
  tc::InstRef back = make("obj_short_1_btn_back", obj_short_btn_back::kind_info(),
                          kCornerOffset, kCornerOffset, kCornerButtonDepth);
  if (auto* b = dynamic_cast<obj_short_btn_back*>(back.get())) b->contr_id = &controller;
  w.create(obj_shorts_panel_btns::kind_info(), rw / 2, rh - global.view_y, kPanelDepth);
  make("obj_short_1_next_game_btn", obj_shorts_next_game_btn::kind_info(), rw / 2 + 80 * g, 0,
       kPanelButtonDepth);
  make("obj_short_1_restart_game_btn", obj_shorts_restart_game_btn::kind_info(),
       rw / 2 - 80 * g, 0, kPanelButtonDepth);
  tc::InstRef repeat = make("obj_short_1_repeat_task_btn",
                            obj_shorts_repeat_task_btn::kind_info(), rw + 100, kCornerOffset,
                            kCornerButtonDepth);
  if (auto* r = dynamic_cast<obj_shorts_repeat_task_btn*>(repeat.get())) r->par_id = &controller;
}

}  // namespace game
