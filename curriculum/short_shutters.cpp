/*
 * Moves between rooms behind two animations, both of which freeze the touch pools when they
 * appear. The shutters stay closed for a second, open and start the controller's intro; close runs
 * the way back, and the end of the closed pose picks the room: the same one for a restart, else
 * the next game. The colour splash plays across a room change and removes itself afterwards. The
 * sequences hang on the animation names, so a renamed animation would stop them.
 */
#include "curriculum/short_shutters.h"

#include "curriculum/choose_color_game.h"
#include "curriculum/short_controller.h"
#include "curriculum/shorts_map.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/runtime/world.h"
#include "shell/rooms.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/touch_pool.h"

namespace game {

TC_REGISTER_KIND(obj_shorts_shutters);
TC_REGISTER_KIND(obj_shorts_win_end);

namespace {
void freeze_pools(int on) {
  tc::world().for_each<obj_mtPool>([on](obj_mtPool& p) { p.mt_freeze = on; });
  if (const tc::KindInfo* own = own_pool_kind())
    tc::world().for_each(*own, [on](tc::Instance& p) {
      if (auto* pool = dynamic_cast<obj_mtPool*>(&p)) pool->mt_freeze = on;
    });
}
}  // namespace

bool win_end_exists() { return tc::world().count(obj_shorts_win_end::kind_info()) > 0; }

void obj_shorts_shutters::on_create() {
  const std::string room = room_get_name(tc::world().current_room());
  take_skeleton(*this, "shorts/shutters.json", "spr_shutters_" + room);
  play_animation(*this, "idle_close");
  image_xscale = image_yscale = global.g_scale;
  act = "game_end";
  finish = 0;
  alarm[kCanvasAlarmOpen] = tc::kFrameRate;
  freeze_pools(1);
}

void obj_shorts_shutters::on_alarm(int n) {
  if (n != kCanvasAlarmOpen) return;
  play_animation(*this, "action_open");
  snd("snd_shutters_open");
}

void obj_shorts_shutters::close(const std::string& leads_to) {
  act = leads_to;
  play_animation(*this, "action_close");
  snd("snd_shutters_close");
}

void obj_shorts_shutters::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  if (animation == "action_open") {
    play_animation(*this, "idle_open");
    if (tc::world().current_room() != rm_short(8)) {
      if (tc::Instance* c = g_par_id.get()) c->alarm[kAlarmIntro] = 1;
    }
    freeze_pools(0);
  } else if (animation == "action_close") {
    // idle_close also plays before the opening; finish tells the two apart, so the branch below
    // leaves the room just after a closing.
    finish = 1;
    play_animation(*this, "idle_close");
  } else if (animation == "idle_close" && finish == 1) {
    // Holds the pose, so that another end of idle_close does not choose a room a second time.
    image_speed = 0;
    tc::World& w = tc::world();
    if (act != "game_end") {
      room_goto_f(w.current_room());
      return;
    }
    ShortsMap& m = global.shorts_map;
    // An empty queue is refilled before the save, so the file that choose_color_game gets already
    // has the new one.
    if (m.mini_games_list_shuff.empty()) refill_games_queue(m, tc::rng());
    ShortsProgressFile progress;
    save_shorts_map(m, progress.file());
    const int next = choose_color_game(global, w.current_room(), progress.file(), tc::rng());
    const int room = w.room_by_name("rm_short_" + std::to_string(next));
    // A chosen number without a room, such as that of a short that is not registered, leads to the
    // menu.
    room_goto_f(room == tc::kNoRoom ? rm_menu : room);
  }
}

void obj_shorts_win_end::on_create() {
  depth = -99999;
  take_skeleton(*this, "shorts/colors_animation/colors_animation.json", "spr_win_end");
  play_animation(*this, "action_0");
  image_angle = 90;
  target_room = rm_menu;
  global.next_room = rm_menu;
  // The splash has to outlive the room change in on_animation_end, to play action_1 and unfreeze
  // the pools in the new room.
  persistent = true;
  freeze_pools(1);
}

void obj_shorts_win_end::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  if (animation == "action_0") {
    play_animation(*this, "idle");
    tc::world().goto_room(target_room);
  } else if (animation == "idle") {
    event_user(kWinEndUserLeave);
  } else if (animation == "action_1") {
    freeze_pools(0);
    tc::destroy(self());
  }
}

void obj_shorts_win_end::on_user(int n) {
  if (n == kWinEndUserLeave) play_animation(*this, "action_1");
}

void obj_shorts_win_end::on_destroy() {
  if (sprite_index != tc::kNoPicture) free_sprite(sprite_index);
  // Cleared so that the freed picture is not used or freed again through this instance.
  sprite_index = tc::kNoPicture;
}

}  // namespace game
