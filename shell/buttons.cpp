/*
 * Turns a press into a timed sequence. The press locks the other buttons through their mt_enable
 * and starts the dip; on_step then advances it, and the last step unlocks the buttons and raises
 * the action event. A btn_pos of 0 means idle, and btn_frozen turns presses away meanwhile.
 */
#include "shell/buttons.h"

#include <algorithm>
#include <cmath>

#include "game/globals.h"
#include "kit/button_align.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/world.h"
#include "shell/sound.h"

namespace game {

TC_REGISTER_KIND(obj_btn);

void set_buttons_enabled(int on, const tc::Instance* except) {
  tc::world().for_each<obj_btn>([&](obj_btn& b) {
    if (&b == except || b.is_answer_button()) return;
    b.mt_enable = on;
  });
}

void obj_btn::play_click() {
  if (btn_sfx == 1)
    snd(snd_click);
  else if (btn_sfx == 2)
    snd(snd_click2);
}

void obj_btn::on_mt_press() {
  if (btn_frozen == 1) return;
  if (btn_pos == 0) {
    play_click();
    start_dip();
  }
  set_buttons_enabled(0, this);
}

void obj_btn::start_dip() {
  btn_pos = btn_delta_pos;
  btn_step = 0;
  btn_start_x_scale = image_xscale;
  btn_start_y_scale = image_yscale;
  btn_end_x_scale = image_xscale * kDipDepth;
  btn_end_y_scale = image_yscale * kDipDepth;
  btn_frozen = 1;
}

void obj_btn::on_step() {
  if (btn_pos == 0) return;
  ++btn_step;
  // Steps are counted, so the last lands exactly on 1 whatever the tenths summed to.
  const double delta = btn_delta_pos > 0 ? btn_delta_pos : 0.1;
  // With delta 0.1 this gives 10 - 1 = 9 steps: the first sets btn_pos to 0.2, the ninth to 1.
  const long steps = std::max(1L, std::lround(1.0 / delta) - 1);
  btn_pos = btn_step >= steps ? 1.0 : std::min(1.0, delta * (btn_step + 1));
  // c falls from 1 to 0 at mid-dip and climbs back: at 0.2 it is 0.6, so a start scale of 1 shows
  // as 0.98.
  const double c = std::fabs(2 * btn_pos - 1);
  image_xscale = btn_end_x_scale + (btn_start_x_scale - btn_end_x_scale) * c;
  image_yscale = btn_end_y_scale + (btn_start_y_scale - btn_end_y_scale) * c;
  if (btn_pos >= 1) {
    btn_pos = 0;
    btn_step = 0;
    set_buttons_enabled(1, nullptr);
    btn_frozen = 0;
    // The action comes last, when the button is idle again, so the unlocking above cannot undo
    // what it does.
    event_user(kBtnAction);
  }
}

void align_to_visible_area(tc::Instance& button, int align_type) {
  tc::VisibleArea a;
  a.ref_width = global.ref_width;
  a.ref_height = global.ref_height;
  a.view_x = global.view_x;
  a.view_y = global.view_y;
  a.view_x_end = global.view_x_end;
  a.view_y_end = global.view_y_end;
  tc::align_button(button, align_type, a);
}

void obj_btn::on_room_start() {
  if (btn_auto_align == 1) align_to_visible_area(*this, btn_align_type);
}

// A button destroyed in mid-dip never reaches its unlocking step, so the locks are lifted here.
void obj_btn::on_destroy() {
  tc::world().for_each<obj_btn>([](obj_btn& b) { b.mt_enable = 1; });
}

void obj_btn::on_draw() {
  if (sprite_index == tc::kNoPicture || !tc::renderer().picture_exists(sprite_index)) return;
  tc::renderer().draw_sprite(sprite_index, image_index, x, y, image_xscale, image_yscale,
                             image_angle, image_blend, image_alpha);
}

}  // namespace game
