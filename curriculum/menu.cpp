/*
 * Builds the menu room on each visit and sends the player on to the chosen game. The room's
 * creation either leaves for the age room or makes the controller, which opens the progress record
 * into global and then raises its own user event 1. That event chooses a game and creates the
 * buttons, the rainbow and the sheep, handing the play button its target room. The record must be
 * open before the choice, because both work on the same global state.
 */
#include "curriculum/menu.h"

#include "curriculum/choose_color_game.h"
#include "curriculum/colour_table.h"
#include "curriculum/extra_games.h"
#include "curriculum/menu_buttons.h"
#include "curriculum/menu_globals.h"
#include "curriculum/rainbow.h"
#include "curriculum/sheep.h"
#include "curriculum/shorts_map.h"
#include "game/globals.h"
#include "kit/screen_locker.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"
#include "platform/storage/storage.h"
#include "shell/dialog.h"
#include "shell/metrics.h"
#include "shell/rooms.h"
#include "shell/sprites.h"
#include "shell/touch_pool.h"
#include "shell/view.h"

namespace game {

TC_REGISTER_KIND(obj_menu_control);
TC_REGISTER_KIND(obj_menu_play);

namespace {

// The controller is invisible and only runs the room, so it is placed outside it.
constexpr double kOffRoom = -500;

SettingsRef settings_ref() { return SettingsRef{global.new_lvl_22, global.setting}; }

}  // namespace

// file_ is built from store_, so store_ has to stay declared first in the class, and the object
// must outlive every use of file().
GameProgressFile::GameProgressFile()
    : store_(tc::storage().maps()), file_{store_, [](int n) { return short_has_room(n); }} {}

int short_room_by_number(int n) {
  // Game 53 looks up "rm_short_53"; a negative number, such as the -1 of a choice not yet made,
  // never reaches the lookup.
  if (n < 0) return tc::kNoRoom;
  return tc::world().room_by_name("rm_short_" + std::to_string(n));
}

void rm_menu_create() {
  setup_view();
  if (global.show_age_window == 1) {
    if (tc::world().room(rm_age_input)) {
      // Set before leaving, so that the next creation of the menu skips this branch and makes the
      // controller. Left at 1, it would lead to the age room on every return.
      global.show_age_window = 2;
      // Straight there: the age room comes back the same way, so nothing is freed.
      tc::world().goto_room(rm_age_input);
      return;
    }
    tc::debug_log("menu: the age gate was asked for, but the game has no age room");
  }
  tc::create<obj_menu_control>(kOffRoom, kOffRoom, 0);
}

// ---- controller ----

void obj_menu_control::on_create() {
  visible = false;
  track_back_key = true;
  if (auto pool = tc::world().first<obj_mtPool>()) pool->mt_freeze = 0;

  menu_global().shorts_game_end = 1;
  short_num = -1;
  // short_color already exists here: it starts as "no colour" with the run.

  shorts_name_colors = all_colour_names();
  room_numbers = game::room_numbers();

  GameProgressFile progress;
  open_shorts_map(global, progress.file(), settings_ref(), tc::rng());

  global.is_game_restart = 0;
  event_user(1);
}

void obj_menu_control::on_user(int n) {
  if (n == 0) {
    GameProgressFile progress;
    // The map in memory is replaced as well as the stored one, so progress held in
    // global.shorts_map is gone after this event.
    global.shorts_map = fresh_shorts_map();
    save_new_lvl(progress.file().store, settings_ref());
    save_shorts_map(global.shorts_map, progress.file());
    return;
  }
  if (n == 2) {
    create_extra_games_file();
    return;
  }
  if (n != 1) return;

  GameProgressFile progress;
  short_num = choose_color_game(global, tc::world().current_room(), progress.file(), tc::rng());

  const tc::Room& room = tc::world().current();
  const double w = room.width, h = room.height;
  tc::create<obj_btnParental>(72, 70, -1);
  tc::create<obj_btnInfo>(505, 70, -1);
  tc::create<obj_menu_rainbow>(w / 2 - 0.5, h / 2 + 20, 0);
  tc::create<obj_sheep_controller>(0, 0, 1);
  auto play = tc::create<obj_menu_play>(w / 2 + 2, h / 2 + 25, -1);
  const int target = short_room_by_number(short_num);
  // The play button's on_create has already set rm_short to rm_menu, so without a room for the
  // game that value simply stays.
  if (target != tc::kNoRoom) {
    play->rm_short = target;
  } else {
    tc::debug_log("menu: game " + std::to_string(short_num) +
                  " has no room; the play button stays in the menu");
  }
}

void obj_menu_control::on_back_key() {
  bool pressing = false;
  // One button with btn_frozen at 1 is enough to ignore the back key.
  tc::world().for_each<obj_btn>([&](obj_btn& b) { pressing = pressing || b.btn_frozen == 1; });
  if (pressing) return;
  if (!tc::exists<obj_dlg>() && tc::world().current_room() == rm_menu) open_dialog("exit");
}

// ---- play button ----

void obj_menu_play::on_create() {
  btn_auto_align = 0;
  rm_short = rm_menu;
  menu_global().first_game_counter = 0;
  sprite_index = loadSprite("menu/btn_play.png", "spr_menu_play");
}

void obj_menu_play::on_step() {
  obj_btn::on_step();
  // Set after the base step, so this height replaces any the base gave: 537 in a room 1024 high.
  y = tc::world().current().height / 2.0 + 25;
}

void obj_menu_play::on_user(int n) {
  if (n != kBtnAction) return;
  room_goto_f(rm_short);
  if (auto metrics = tc::world().first<obj_metric_control>()) {
    // The first play runs from the first press of this button ever to the next one.
    if (metrics->shorts_first_play == 0)
      metrics->set_shorts_first_play(1);
    else if (metrics->shorts_first_play == 1)
      metrics->set_shorts_first_play(-1);
  }
}

}  // namespace game
