#include "shell/music_bg.h"

#include "game/globals.h"
#include "game/rooms.h"
#include "platform/runtime/world.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_KIND(obj_bg);

namespace {
bool both_switches_on() { return global.sound != 0 && global.music != 0; }
bool is_rotation_short_room(int room) {
  int n = short_of_room(room);
  return n >= 0 && n <= 54;
}
void stop_ref(const MusicRef& m) {
  if (m.sound)
    tc::audio().stop(m.sound);
  else if (m.asset)
    tc::audio().stop(m.asset);
}
}  // namespace

tc::SoundAsset obj_bg::get_room_music(int /*room*/) const {
  return tc::audio().find(snd_music_bg);
}

void obj_bg::msc_stop() {
  stop_ref(msc);
  msc = {};
}

void obj_bg::msc_start_looped() {
  tc::SoundAsset music = get_room_music(tc::world().current_room());
  tc::PlayingSound s = snd(music, 1);
  msc = s ? MusicRef{music, s} : MusicRef{};
}

void obj_bg::msc_play_once() { snd(msc.asset, 0); }

void obj_bg::on_create() {
  persistent = true;
  const tc::Room& r = tc::world().current();
  x = r.width / 2.0;
  y = r.height / 2.0;
}

void obj_bg::on_room_start() {
  int room = tc::world().current_room();
  if (room != rm_start) {
    tc::SoundAsset music = get_room_music(room);
    msc = MusicRef{music, {}};
    // A hint in a short may have turned the music down; it stays down from short to short.
    if (!is_rotation_short_room(room)) tc::audio().set_gain(music, 1);
    if (music && !tc::audio().is_playing(music) && both_switches_on()) snd(music, 1, 1);
  }
  sprite_index = loadSprite("background/menu_shorts_bg.png", "spr_bg_menu");
}

void obj_bg::on_room_end() {
  if (!tc::audio().is_playing(get_room_music(global.next_room))) stop_ref(msc);
}

void obj_bg::on_draw() {
  // The splash paints its room white over everything: the backdrop beneath it would be
  // decoded and drawn at start-up for nothing.
  if (tc::world().current_room() == rm_start) return;
  if (picture_exists(sprite_index)) draw_self();
}

obj_bg* bg() { return tc::has_world() ? tc::world().first<obj_bg>().get() : nullptr; }

}  // namespace game
