/*
 * Runs a game of one dog and one answer button, with the dog's animations setting the pace. The
 * canvas-opened callback starts the entrance; when that ends, the dog sets this controller's
 * kAlarmIntro, which plays or postpones the intro line and starts the close-up timer. Answers
 * arrive through on_user, which picks the dog's reaction, and the end of that animation makes the
 * dog either put the button back in play or raise game over. Controller and dog therefore depend
 * on each other's animation names.
 */
#include "shorts/short_8/short_8.h"

#include "curriculum/short_canvas.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_progress.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/voice.h"
#include "shorts/common/sounds.h"
#include "shorts/short_8/short_8_dog.h"

namespace game {

TC_REGISTER_SHORT(8, obj_short_8_contr);

namespace {

constexpr int kDogDepth = -1;
constexpr int kButtonDepth = -2;
constexpr double kButtonOffset = 240;    // left of and below the scene's centre, times g_scale
constexpr double kHintBelowButton = 30;  // the tap hint points just below the button
constexpr double kHandAngle = -38, kHintHandAngle = -50;
constexpr double kCloseUpSeconds = 2.4;

std::string intro_and_hint_line() { return "shorts_g8_p2_" + global.short_color_name; }

// The dog's line and the intro line share a priority, so the intro would be refused while
// the dog still speaks; it waits for any such line to be over instead.
bool prompt_still_playing() {
  bool playing = false;
  tc::world().for_each<obj_fsnd>([&](obj_fsnd& f) {
    if (f.prior >= kPromptPriority) playing = true;
  });
  return playing;
}

void widen_touch_area(int picture) {
  tc::Renderer& r = tc::renderer();
  const tc::PictureInfo* info = r.picture_info(picture);
  // The fallback picture is shared by every failed load: it keeps its own box.
  if (!info || picture == fallback_picture()) return;
  // The touch box is measured from the picture's origin, while the constants count from its
  // top-left corner. With an origin of (320, 70) the box would run from -325 to 315 across and
  // from -570 to 70 down.
  const double xo = info->xorigin, yo = info->yorigin;
  r.set_touch_box(picture, kShort8TouchLeft - xo, kShort8TouchTop - yo, kShort8TouchRight - xo,
                  kShort8TouchBottom - yo);
}

}  // namespace

double obj_short_8_contr::scene_x() { return framework_global().g_x; }
double obj_short_8_contr::scene_y() { return framework_global().g_y; }

void obj_short_8_contr::on_create() {
  open_short("dog_and_colors", 1, 1);
  cnt = 0;
  intro_line = intro_and_hint_line();
  task_start = TaskStart::direct;
  task_hint_seconds = 10;
  hint_repeat_seconds = 14;
  gauge_total = kShort8Answers;
  // The callback looks the dog up in the world when it runs, so it holds no pointer to this
  // controller. Until then the dog stays frozen on its first frame.
  set_canvas_opened_in_short_8([] {
    tc::world().for_each<obj_short_8_dog>([](obj_short_8_dog& d) { d.start(); });
  });

  const double s = global.g_scale;
  dog = tc::create<obj_short_8_dog>(scene_x(), scene_y(), kDogDepth);
  button = tc::create<obj_short_choice_btn>(scene_x() - kButtonOffset * s,
                                            scene_y() + kButtonOffset * s, kButtonDepth);
  if (obj_short_choice_btn* b = button.get()) {
    b->correct = 1;
    b->par_id = tc::ref_cast<ShortController>(self());
    b->sprite_index = loadSprite(kShort8ButtonPicture, "spr_short_8_btn1");
    widen_touch_area(b->sprite_index);
    // On a restart the button takes touches from the beginning; otherwise it waits for
    // enable_play_objects or the idle hint.
    b->mt_enable = global.is_game_restart == 1 ? 1 : 0;
  }
  create_hand(-s, -s, kHandAngle);
  src_prog_bar(*this);
}

void obj_short_8_contr::on_alarm(int n) {
  if (n != kAlarmIntro) {
    ShortController::on_alarm(n);
    return;
  }
  // Only the line is postponed: the scene and the bar start on this alarm either way.
  if (prompt_still_playing())
    intro_pending = 1;
  else
    call_short_help_hand(intro_line, *this);
  start_scene();
  is_bar_show = 1;
}

void obj_short_8_contr::on_step() {
  if (intro_pending == 0 || prompt_still_playing()) return;
  intro_pending = 0;
  // After the last answer the hand is gone and no intro is due any more.
  if (hand.get()) call_short_help_hand(intro_line, *this);
}

void obj_short_8_contr::on_user(int n) {
  obj_short_8_dog* d = dog.get();
  if (n == kUserAnswerYes) {
    // Counted before the reaction, so decision_complete already holds while the finale plays.
    // Press one barks and the game goes on; press two plays "action2", whose end raises game over.
    ++cnt;
    obj_short_8_dog::stop_loop_sound();
    if (cnt == 1) {
      if (d) d->set_animation("dog_barking");
      snd(snd_short_8_bark);
    } else if (cnt == kShort8Answers) {
      if (d) d->set_animation("action2");
      snd(snd_short_8_finale);
      hide_help();
    }
  } else if (n == kUserAnswerNo) {
    obj_short_8_dog::stop_loop_sound();
    // The two reactions end differently in the dog: "action4" returns to play, while "action3"
    // zeroes f_koef and ends the game. A missing dog counts as not wearing the target.
    const bool wears_target = d && d->col == global.short_color;
    if (d) d->set_animation(wears_target ? "action4" : "action3");
    snd(wears_target ? snd_short_8_yes : snd_short_8_no);
  } else {
    ShortController::on_user(n);
  }
}

void obj_short_8_contr::enable_play_objects() {
  if (obj_short_choice_btn* b = button.get()) b->mt_enable = 1;
}

void obj_short_8_contr::start_scene() {
  if (obj_short_choice_btn* b = button.get()) b->help = 1;
  // The zoom in starts before this alarm is set and needs 34 steps of 0.06 to pass from scale 1 to
  // 3, so it is over well within these 2.4 seconds.
  if (obj_short_8_dog* d = dog.get()) d->alarm[kDogAlarmCloseUpEnd] = tc::seconds_to_frames(kCloseUpSeconds);
}

void obj_short_8_contr::idle_hint() {
  const double s = global.g_scale;
  call_short_help_hand(intro_and_hint_line(), scene_x() - kButtonOffset * s,
                       scene_y() + (kButtonOffset + kHintBelowButton) * s);
  if (obj_short_hand_help* h = hand.get()) {
    h->image_xscale = -s;
    h->image_yscale = -s;
    h->image_angle = kHintHandAngle;
  }
  if (obj_short_choice_btn* b = button.get()) {
    b->cnt = 0;
    b->help = 1;
    b->mt_enable = 1;
  }
  if (obj_short_8_dog* d = dog.get(); d && global.sound == 1) d->set_animation("idle_2");
}

// A reaction started now would replace the entrance, whose end starts the zoom and sets the intro
// alarm. Without a dog there is nothing to wait for.
bool obj_short_8_contr::choice_press_allowed(const obj_short_choice_btn&) const {
  const obj_short_8_dog* d = dog.get();
  return !d || d->animation() != "start";
}

void obj_short_8_contr::hand_line_ended() {
  // Only the talking loop is replaced, so a reaction that is already playing runs to its end.
  if (obj_short_8_dog* d = dog.get(); d && d->animation() == "idle_2") d->set_animation("idle_1");
}

void obj_short_8_contr::choice_pressed(obj_short_choice_btn&) {
  if (is_bar_show == 0) is_bar_show = 1;
  // A press during the close-up sends the dog back early. The close-up alarm may still set -1
  // later, but at normal scale the dog's next step just clears it.
  if (obj_short_8_dog* d = dog.get(); d && tc::approx_gt(d->image_xscale, global.g_scale))
    d->scale_state = -1;
  snd(snd_right_answer);
}

}  // namespace game
