/*
 * Gives four buttons their pictures and their actions, which run as user event kBtnAction. The
 * close button passes the press on to its owner, and the other-games button opens a link or a
 * dialog. The music and sound switches share the two globals and the music button's `save`: each
 * changes the globals, refreshes both pictures where needed, starts or stops the background music,
 * and saves the settings last, once the values agree.
 */
#include "shell/shell_buttons.h"

#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/world.h"
#include "platform/services/services.h"
#include "shell/dialog.h"
#include "shell/links.h"
#include "shell/music_bg.h"
#include "shell/settings.h"
#include "shell/sprites.h"
#include "shell/swap_room.h"

namespace game {

TC_REGISTER_KIND(obj_btn_close);
TC_REGISTER_KIND(obj_btnOther);
TC_REGISTER_KIND(obj_btnMusic);
TC_REGISTER_KIND(obj_btnSound);

namespace {
constexpr int kLabelOn = 4865512;
constexpr int kLabelOff = 115;
constexpr int kSlotOtherGames = 8;
constexpr int kSlotMusic = 12;
constexpr int kSlotSound = 13;

// Draws nothing when the slot lies outside the table or its picture is gone, so a button still
// works without its label.
void draw_label(int slot, double x, double y, double scale, int colour, double alpha) {
  if (slot < 0 || slot >= static_cast<int>(global.spr_text.size())) return;
  const int pic = global.spr_text[slot];
  if (pic == tc::kNoPicture || !tc::renderer().picture_exists(pic)) return;
  tc::renderer().draw_sprite(pic, 0, x, y, scale, scale, 0, colour, alpha);
}

template <class T>
T* first_of() {
  return tc::world().first<T>().get();
}

}  // namespace

// ---- links ----

std::string store_page_address(int os_type) {
  if (os_type == tc::kOsIos)
    return link_setting("store_ios", "https://example.org/store/ios/developer");
  return link_setting("store_android", "https://example.org/store/android/developer");
}

// ---- close button ----

void obj_btn_close::on_create() {
  track_back_key = true;
  btn_auto_align = 0;
  sprite_index = load_sprite("spr_btn_close", "UI/btn/close.png");
}

void obj_btn_close::on_user(int n) {
  // The button closes nothing itself. Its creator must set `obj` and `ev` after creation, as
  // on_create leaves both at their defaults.
  if (n == kBtnAction) tc::world().event_user(obj, ev);
}

void obj_btn_close::on_back_key() {
  if (tc::exists<obj_swap_room>()) return;
  event_user(kBtnAction);
}

// ---- other games ----

void obj_btnOther::on_create() {
  btn_auto_align = 0;
  sprite_index = load_sprite("spr_btn_other", "UI/btn/other.png");
}

void obj_btnOther::on_user(int n) {
  if (n != kBtnAction) return;
  // Asks for the present state at each press, because the polled field of obj_services stops
  // changing once it is online.
  if (!tc::os_services().network_available()) {
    open_dialog("no_inet");
    return;
  }
  tc::os_services().open_url(store_page_address(global.os_type));
}

void obj_btnOther::on_alarm(int) {
  // The rating prompt it would ask for has no service here, and nothing arms the timer.
}

void obj_btnOther::on_draw() {
  obj_btn::on_draw();
  draw_label(kSlotOtherGames, x + 20, y + 10, image_xscale, kLabelOn, image_alpha);
}

// ---- music switch ----

void obj_btnMusic::on_create() {
  btn_auto_align = 0;
  // The picture has two frames, 0 for off and 1 for on, so the setting serves as the frame number.
  // Speed 0 keeps the button from flickering between them.
  sprite_index = load_sprite("spr_btn_music", "UI/btn/music.png", 1, 1, 0, 2);
  image_speed = 0;
  save = global.music;
  show();
}

void obj_btnMusic::show() { image_index = global.music; }

void obj_btnMusic::on_user(int n) {
  if (n != kBtnAction) return;
  global.music = global.music ? 0 : 1;
  // Remembers the player's own choice, which the sound switch brings back after silencing
  // everything.
  save = global.music;
  show();
  // Music cannot be heard while sound is off, because snd() refuses to play. From music 0 and
  // sound 0, a press therefore sets both to 1.
  if (global.sound == 0) {
    global.sound = global.music;
    if (obj_btnSound* s = first_of<obj_btnSound>()) s->show();
  }
  if (obj_bg* b = bg()) {
    // Music back on always loops: a single play would fall silent until the next room.
    if (global.music == 0)
      b->msc_stop();
    else
      b->msc_start_looped();
  }
  save_settings();
}

void obj_btnMusic::on_draw() {
  obj_btn::on_draw();
  draw_label(kSlotMusic, x + 20, y, image_xscale, global.music ? kLabelOn : kLabelOff,
             image_alpha);
}

// ---- sound switch ----

void obj_btnSound::on_create() {
  btn_auto_align = 0;
  sprite_index = load_sprite("spr_btn_sound", "UI/btn/sound.png", 1, 1, 0, 2);
  image_speed = 0;
  show();
}

void obj_btnSound::show() { image_index = global.sound; }

void obj_btnSound::on_user(int n) {
  if (n != kBtnAction) return;
  global.sound = global.sound ? 0 : 1;
  show();
  obj_btnMusic* m = first_of<obj_btnMusic>();
  // Sound off forces music off but leaves `save` alone, so sound on can restore it: with `save` 1,
  // music goes 1, 0, 1 over two presses; with `save` 0 it stays 0. Without a music button in the
  // room, sound on leaves the music setting as it is.
  if (global.sound == 1) {
    if (m) global.music = m->save;
  } else {
    global.music = 0;
  }
  if (m) m->show();
  if (obj_bg* b = bg()) {
    // Started only when no music is held, so a track already playing is not begun again.
    if (global.music == 0)
      b->msc_stop();
    else if (b->msc.none())
      b->msc_start_looped();
  }
  save_settings();
}

void obj_btnSound::on_draw() {
  obj_btn::on_draw();
  draw_label(kSlotSound, x + 20, y, image_xscale, global.sound ? kLabelOn : kLabelOff,
             image_alpha);
}

}  // namespace game
