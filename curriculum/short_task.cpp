/*
 * Takes a choice button from press to answer and draws the task's colour square. A press asks the
 * controller first, then locks the other buttons so that one answer is taken; the button's action
 * event hides the hand, locks all choices and sends the controller yes or no by the value of
 * correct. The step event adds two motions, the help pulse and the slide down after the game.
 */
#include "curriculum/short_task.h"

#include <algorithm>

#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/world.h"
#include "shell/draw_utils.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_KIND(obj_short_choice_btn);
TC_REGISTER_KIND(obj_short_task);

namespace {
constexpr double kPulseTop = 0.1, kPulseGrow = 0.015, kPulseShrink = 0.02;
constexpr double kSlideStep = 10, kSlideDepth = 200;
constexpr double kTaskSide = 80;
}  // namespace

void clip_to_scene_square(double half_side, double border) {
  const FrameworkGlobals& fw = framework_global();
  const double half = half_side * global.g_scale;
  clip_to_rect(fw.g_x - half, fw.g_y - half, fw.g_x + half, fw.g_y + half, border);
}

void obj_short_choice_btn::on_create() {
  image_xscale = image_yscale = global.g_scale;
  btn_auto_align = 0;
  btn_sfx = 0;
  start_y = y;
}

void obj_short_choice_btn::on_mt_press() {
  ShortController* c = par_id.get();
  if (c && !c->choice_press_allowed(*this)) return;
  if (btn_frozen == 1) return;
  if (btn_pos == 0) {
    if (c) c->choice_pressed(*this);
    // The base's dip without its click: the answer has its own sound.
    start_dip();
  }
  set_buttons_enabled(0, this);
  tc::world().for_each<obj_short_choice_btn>([this](obj_short_choice_btn& b) {
    if (&b != this) b.mt_enable = 0;
  });
}

void obj_short_choice_btn::on_step() {
  obj_btn::on_step();
  if (help == 1) {
    const double g = global.g_scale;
    // cnt 0 and 2 grow, 1 and 3 shrink, so help gives two pulses when cnt starts at 0. With g at 1
    // the first takes 7 steps up to 1.105 and 6 down to 0.985.
    if (cnt == 0 || cnt == 2) {
      image_xscale = image_yscale = image_xscale + kPulseGrow;
      if (image_xscale >= g + kPulseTop) ++cnt;
    } else {
      image_xscale = image_yscale = image_xscale - kPulseShrink;
      if (image_xscale <= g) ++cnt;
    }
    if (cnt > 3) {
      // The last shrink can end below g, so the exact scale is put back.
      image_xscale = image_yscale = g;
      help = 0;
    }
  }
  if (game_finish == 1) y = std::min(y + kSlideStep, start_y + kSlideDepth * global.g_scale);
}

void obj_short_choice_btn::on_user(int n) {
  if (n != kBtnAction) return;
  // This cancels the idle-hint alarm, so it has to come before arm_idle_hint, whose timer it would
  // otherwise clear.
  hide_short_help_hand();
  tc::world().for_each<obj_short_choice_btn>([](obj_short_choice_btn& b) { b.mt_enable = 0; });
  if (ShortController* c = par_id.get()) {
    c->arm_idle_hint(12);
    c->event_user(correct == 1 ? kUserAnswerYes : kUserAnswerNo);
  }
}

void obj_short_choice_btn::on_draw() {
  if (!picture_exists(sprite_index)) return;
  clip_to_scene_square();
  tc::renderer().draw_sprite(sprite_index, 0, x, y, image_xscale, image_yscale, image_angle, col,
                             image_alpha);
  tc::renderer().reset_shader();
}

void obj_short_task::on_draw() {
  const double h = kTaskSide / 2;
  // The side stays 80 whatever g_scale is, and the colour is read anew at each draw.
  tc::renderer().fill_rect(x - h, y - h, x + h, y + h, global.short_color);
}

}  // namespace game
