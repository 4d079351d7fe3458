/*
 * Carries a short from its creation to its game over, leaving the scene itself to the hooks.
 * `open_short` makes the canvas, which sets kAlarmIntro once it has opened; kAlarmTaskStart then
 * starts the task in the way `task_start` names, and kAlarmIdleHint keeps re-arming itself until
 * the game is decided. kUserGameOver updates the learning progress and starts the ending, and
 * kAlarmCloseNow closes the canvas. `first_press` and `finish_g` are the flags that hold back late
 * starts, hints and a second ending.
 */
#include "curriculum/short_controller.h"

#include "curriculum/colour_table.h"
#include "curriculum/learning.h"
#include "curriculum/short_bear.h"
#include "curriculum/short_buttons.h"
#include "curriculum/short_canvas.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_panel.h"
#include "curriculum/short_progress.h"
#include "curriculum/short_shutters.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "platform/storage/storage.h"
#include "shell/analytics.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/voice.h"

namespace game {

TC_REGISTER_KIND(ShortController);

// `file_` is built from `store_`, so `store_` must stay declared before it in the class.
ShortsProgressFile::ShortsProgressFile()
    : store_(tc::storage().maps()), file_{store_, [](int n) { return short_has_room(n); }} {}

ShortController* current_controller() {
  tc::Ref<ShortController> c = tc::world().first<ShortController>();
  return c.get();
}

ShortController* controller_of_kind(const tc::KindInfo* kind) {
  if (!kind) return nullptr;
  tc::Instance* i = tc::world().first(*kind).get();
  // The check makes the cast below valid: a kind that does not derive from ShortController yields
  // null, as does a kind with no instance.
  if (!i || !i->is_a(ShortController::kind_info())) return nullptr;
  return static_cast<ShortController*>(i);
}

void take_skeleton(tc::Instance& inst, const std::string& file, const std::string& name) {
  const int sprite = loadSprite(file, name);
  inst.sprite_index = sprite;
  if (!is_skeleton_sprite(sprite)) tc::set_skeleton(inst, tc::fallback_skeleton(file));
}

void play_animation(tc::Instance& inst, const std::string& animation, bool loop) {
  if (tc::Skeleton* s = tc::skeleton_of(inst)) s->set_animation(0, animation, loop);
}

const std::string& animation_of(const tc::Instance& inst) {
  // Static because the function returns a reference, which would dangle if it named a local
  // string.
  static const std::string none;
  const tc::Skeleton* s = tc::skeleton_of(inst);
  return s ? s->animation(0) : none;
}

int ShortController::learning_partner() const { return kNoColour; }

void ShortController::open_short(const std::string& short_name, double weight, double score,
                                 bool placeholder) {
  name = short_name;
  if (!placeholder && global.is_game_restart != 1)
    send_event("shorts", "game_dumps", name, "enter");
  koef = weight;
  f_koef = score;
  finish_g = 0;
  first_press = 0;
  FrameworkGlobals& fw = framework_global();
  fw.g_x = x;
  // The centre of the scene square: at g_scale 1.5 this is 280 + 320 * 1.5 = 760. It must be set
  // before the canvas is created, which takes its x from g_x.
  fw.g_y = kSceneTop + kSceneHalf * global.g_scale;
  canvas = tc::create<obj_short_canvas>(fw.g_x, kSceneTop, kCanvasDepth);
  // The link is made after the canvas's own creation has run, so `on_create` there cannot use it;
  // the canvas reads it when "open" ends and when it reports the game.
  if (obj_short_canvas* c = canvas.get()) c->par_id = tc::ref_cast<ShortController>(self());
  if (!placeholder)
    bear = tc::create<obj_shorts_bear>(global.view_x, global.view_y - 100 * global.g_scale,
                                       kBearDepth);
}

void ShortController::open_placeholder(const std::string& short_name, bool repeat_task_button) {
  open_short(short_name, 0.7, 0.7, /*placeholder=*/true);
  task_start = repeat_task_button ? TaskStart::direct : TaskStart::none;
  if (repeat_task_button) {
    task_hint_seconds = 10;
    hint_repeat_seconds = 14;
  }
  stop_game_sounds_at_end = false;
  create_hand(global.g_scale, 1);
}

void ShortController::create_hand(double xscale, double yscale, double angle) {
  hand = tc::create<obj_short_hand_help>(x, y, kHandDepth);
  if (obj_short_hand_help* h = hand.get()) {
    h->creator = tc::ref_cast<ShortController>(self());
    h->image_xscale = xscale;
    h->image_yscale = yscale;
    h->image_angle = angle;
  }
}

void ShortController::make_colors_list(int other_count, int target_count) {
  // `forbidden_colors` has to be filled before this call, as the list is drawn once from what it
  // holds now.
  colors_list = create_colors_list(global, tc::world().current_room(), tc::rng(), other_count,
                                   target_count, forbidden_colors);
}

void ShortController::bring_in_repeat_task() {
  for_each_repeat_task_touchable([](tc::Touchable& b) {
    b.visible = true;
    b.image_alpha = 1;
    b.mt_enable = 1;
    // The slide flag exists on this class; a button on another touchable base gets just the three
    // settings above from here.
    if (auto* r = dynamic_cast<obj_shorts_repeat_task_btn*>(&b)) r->intro_fin = 1;
  });
}

void ShortController::let_bear_leave() {
  if (obj_short_hand_help* h = hand.get()) h->talk_end_bear = 1;
}

void ShortController::task_start_line() {
  if (decision_complete() && !task_line_skipped_when_complete()) return;
  // The end of the line comes back as kUserTaskLineEnded, which releases the bear and brings in
  // the repeat-task button. The rest of this method does not wait for it.
  if (!decision_complete())
    snd_lfplay(task_line, kPromptPriority, CallbackTarget(self()), kUserTaskLineEnded);
  // A child who has already acted gets no enabling of the play objects and no first hint from
  // here.
  if (first_press == 1) return;
  if (global.is_game_restart == 0) enable_play_objects();
  arm_idle_hint(12);
}

void ShortController::task_start_direct() {
  bring_in_repeat_task();
  // After an early press the button still comes in, but the bear, the play objects and the hint
  // timer are left as they are.
  if (first_press == 1) return;
  let_bear_leave();
  if (global.is_game_restart == 0) enable_play_objects();
  arm_idle_hint(task_hint_seconds);
}

// Arms no idle hint, unlike the other two starts.
void ShortController::task_start_unconditional() {
  bring_in_repeat_task();
  let_bear_leave();
  enable_play_objects();
}

void ShortController::on_alarm(int n) {
  switch (n) {
    case kAlarmIntro:
      call_short_help_hand(intro_line, *this);
      start_scene();
      if (gauge_total > 0 && gauge_from_intro) is_bar_show = 1;
      if (hint_from_intro) arm_idle_hint(12);
      break;
    case kAlarmTaskStart:
      switch (task_start) {
        case TaskStart::none: break;
        case TaskStart::task_line: task_start_line(); break;
        case TaskStart::direct: task_start_direct(); break;
        case TaskStart::unconditional: task_start_unconditional(); break;
      }
      break;
    case kAlarmIdleHint:
      if (task_start == TaskStart::none) break;
      // Leaving without re-arming ends the chain of hints.
      if (finish_g == 1 || decision_complete()) break;
      // Re-armed before the hook runs, so `idle_hint` may still change the timer. With the default
      // 10 and 14 seconds, a direct start hints at 10, 24 and 38 seconds.
      arm_idle_hint(hint_repeat_seconds);
      idle_hint();
      break;
    case kAlarmCloseNow:
      // Uses the default destination "game_end", so the canvas does its bookkeeping and picks the
      // next short.
      if (obj_short_canvas* c = canvas.get()) c->close();
      break;
    default: break;
  }
}

void ShortController::on_user(int n) {
  if (n == kUserGameOver) {
    // A game is decided once: a second game over (a late reaction of the scene) would
    // move the child's progress twice.
    if (win_end_exists() || finish_g == 1) return;
    // Runs first so that a score the hook changes is the one passed to the progress update.
    // `finish_g` is set last, so the hook and `short_game_end` still find it 0.
    before_game_over();
    upd_learning_progress(global, tc::world().current_room(), f_koef, koef, learning_partner());
    short_game_end(*this);
    finish_g = 1;
  } else if (n == kUserTaskLineEnded) {
    let_bear_leave();
    bring_in_repeat_task();
  }
}

void ShortController::on_draw() {
  if (gauge_total > 0) src_draw_progress(*this, gauge_total);
}

void ShortController::draw_backdrop(int picture, bool double_size, bool clipped) const {
  if (!picture_exists(picture)) return;
  const FrameworkGlobals& fw = framework_global();
  // A picture made at double size covers the same area at half the scale: at g_scale 1.2, 1280
  // pixels at 0.6 and 640 at 1.2 both span 768.
  const double s = global.g_scale * (double_size ? 0.5 : 1);
  if (clipped) clip_to_scene_square();
  tc::renderer().draw_sprite(picture, 0, fw.g_x, fw.g_y, s, s);
  // Without the reset, the clipping would carry over to whatever is drawn next.
  if (clipped) tc::renderer().reset_shader();
}

void ShortController::on_room_end() {
  colors_list.clear();
  // Clearing keeps the capacity, so this asks for the memory back as well.
  colors_list.shrink_to_fit();
  if (stop_game_sounds_at_end) tc::audio().stop_group(kGameSoundGroup);
}

}  // namespace game
