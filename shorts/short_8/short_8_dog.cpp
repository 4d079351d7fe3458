#include "shorts/short_8/short_8_dog.h"

#include "curriculum/short_controller.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/real.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/voice.h"
#include "shorts/short_8/short_8.h"

namespace game {

TC_REGISTER_KIND(obj_short_8_dog);

namespace {

obj_short_8_contr* room_controller() { return tc::world().first<obj_short_8_contr>().get(); }

// With sound on the dog talks ("idle_2") while its line plays; the intro follows a second
// later. With sound off its line is over at once, and so is the wait.
constexpr int kIntroDelayFrames = 60;
constexpr int kReactionHintSeconds = 8;

}  // namespace

void obj_short_8_dog::on_create() {
  take_skeleton(*this, kDogSkeleton, "spr_short_8_dog");
  set_animation("start");
  // Held on the entrance's first frame until the canvas has opened.
  image_speed = 0;
  col = global.short_color;
  if (tc::Skeleton* s = tc::skeleton_of(*this)) {
    s->set_slot_colour("slot1", col, 1);
    s->set_slot_colour_prefix("slot_0", col, 1);
  }
  image_xscale = image_yscale = global.g_scale;
  scale_state = 0;
}

const std::string& obj_short_8_dog::animation() const { return animation_of(*this); }

void obj_short_8_dog::set_animation(const std::string& name) { play_animation(*this, name); }

void obj_short_8_dog::loop_sound() { snd(snd_short_8_dog, 1); }

void obj_short_8_dog::stop_loop_sound() {
  if (tc::SoundAsset a = tc::audio().lookup(snd_short_8_dog)) tc::audio().stop(a);
}

void obj_short_8_dog::start() {
  image_speed = 1;
  snd(snd_short_8_dog_enter);
  loop_sound();
}

void obj_short_8_dog::on_alarm(int n) {
  if (n == kDogAlarmCloseUpEnd) scale_state = -1;
}

void obj_short_8_dog::on_step() {
  const double s = global.g_scale;
  if (scale_state == 1) {
    image_xscale = image_yscale = image_xscale + kZoomStep * s;
    y -= kZoomRise * s;
    if (tc::approx_ge(image_xscale, kZoomTop * s)) scale_state = 0;
  } else if (scale_state == -1) {
    if (tc::approx_gt(image_xscale, s)) {
      image_xscale = image_yscale = image_xscale - kZoomStep * s;
      y += kZoomRise * s;
      // Back where it was made: the same number of steps down as up.
      if (tc::approx_le(image_xscale, s)) {
        image_xscale = image_yscale = s;
        y = ystart;
      }
    }
    if (tc::approx_le(image_xscale, s)) scale_state = 0;
  }
}

void obj_short_8_dog::back_to_idle_after_reaction() {
  set_animation("idle_1");
  loop_sound();
}

void obj_short_8_dog::on_animation_end(int track, const std::string& anim) {
  if (track != 0) return;
  obj_short_8_contr* c = room_controller();
  if (anim == "start") {
    snd_lfplay(kDogLine, kPromptPriority, CallbackTarget(self()), kDogUserLineEnded);
    scale_state = 1;
    const bool talking = global.sound == 1;
    set_animation(talking ? "idle_2" : "idle_1");
    if (c) c->alarm[kAlarmIntro] = talking ? kIntroDelayFrames : 1;
  } else if (anim == "dog_barking" || anim == "action4") {
    if (c) {
      c->arm_idle_hint(kReactionHintSeconds);
      c->enable_play_objects();
    }
    back_to_idle_after_reaction();
  } else if (anim == "action2") {
    back_to_idle_after_reaction();
    if (c) c->event_user(kUserGameOver);
  } else if (anim == "action1" || anim == "action3") {
    back_to_idle_after_reaction();
    if (c) {
      c->f_koef = 0;
      c->event_user(kUserGameOver);
    }
  }
}

void obj_short_8_dog::on_user(int n) {
  switch (n) {
    case 0: set_animation("action1"); break;
    case 1: set_animation("action4"); break;
    case kDogUserLineEnded:
      // The dog's line is over; no bear comes on screen in this room, so nothing shows it.
      if (obj_short_hand_help* h = help_hand()) h->talk_end_bear = 1;
      break;
    default: break;
  }
}

void obj_short_8_dog::on_draw() {
  clip_to_scene_square(kDogClipSide / 2);
  draw_self();
  tc::renderer().reset_shader();
}

}  // namespace game
