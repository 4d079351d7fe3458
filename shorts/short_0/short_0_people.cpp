/*
 * Plays out what the controller decides, with each person as a small state machine of stage and
 * animation. The end of an exit animation moves the queue up, removes the person or throws them
 * back out, and for the last person ends the game. The guard falls back to idle after each
 * reaction.
 */
#include "curriculum/short_globals.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/draw_utils.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shorts/short_0/short_0.h"

namespace game {

TC_REGISTER_KIND(obj_short_0_item);
TC_REGISTER_KIND(obj_short_0_security);

namespace {

obj_short_0_contr* room_controller() { return tc::world().first<obj_short_0_contr>().get(); }

}  // namespace

void obj_short_0_item::set_up(int place, int colour) {
  // Everyone starts still; start_scene() or advance_queue() sets them moving.
  image_speed = 0;
  image_xscale = image_yscale = global.g_scale;
  num = place;
  col = colour;
  // People 3 and 4 wait left of the scene, hidden by the clip, to jump into the queue.
  set_animation(place >= 3 ? "jump" : "idle");
  // Each person's picture names its tintable parts after a different number.
  const std::string prefix = "slot" + std::to_string(place == 0 ? 1 : place + 2);
  // Place 0 uses "slot1", place 1 "slot3" and place 4 "slot6".
  if (tc::Skeleton* s = tc::skeleton_of(*this)) s->set_slot_colour_prefix(prefix, col, 1);
}

const std::string& obj_short_0_item::animation() const { return animation_of(*this); }

void obj_short_0_item::set_animation(const std::string& name) { play_animation(*this, name); }

void obj_short_0_item::on_step() {
  if (stage != walking) return;
  x += kShort0WalkStep;
  // The step is not scaled, so it may pass the goal instead of meeting it: at scale 1.1 a place is
  // 121 units and the walk ends after 25 steps, at 125.
  if (x < move_to) return;
  stage = standing;
  set_animation("idle");
  if (obj_short_0_contr* c = room_controller()) c->set_answer_buttons_enabled(1);
}

void obj_short_0_item::on_animation_end(int track, const std::string& anim) {
  if (track != 0) return;
  obj_short_0_contr* c = room_controller();
  // Place and controller are read first, since some branches destroy the person before using them.
  const int n = num;
  const bool last = n == kShort0People - 1;
  if (anim == "jump") {
    set_animation("idle");
  } else if (anim == "leave") {
    if (c) c->advance_queue(n, this);
    tc::destroy(self());
    if (c && last) c->event_user(kUserGameOver);
  } else if (anim == "passage" && stage == passing) {
    if (correct_answer == 1) {
      tc::destroy(self());
      if (c && last) c->event_user(kUserGameOver);
      if (c) c->advance_queue(n, this);
    } else {
      // A wrongly admitted person is moved for the throw, and the queue walks up meanwhile. If it
      // is the last person, the game over waits for the end of "throwable".
      const double s = global.g_scale;
      x = framework_global().g_x - kSceneHalf * s;
      y -= 10 * s;
      stage = thrown_out;
      set_animation("throwable");
      snd(snd_short_0_thrown);
      if (c) c->advance_queue(n, this);
    }
  } else if (anim == "throwable") {
    tc::destroy(self());
    if (c && last) c->event_user(kUserGameOver);
  }
}

void obj_short_0_item::on_draw() {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  const double room_h = tc::world().current().height;
  // A passing person is drawn only up to +95 and a thrown one only from +220, so neither shows in
  // the strip between.
  if (stage == passing)
    clip_to_rect(fw.g_x - kSceneHalf * s, 0, fw.g_x + 95 * s, room_h, 3);
  else if (stage == thrown_out)
    clip_to_rect(fw.g_x + 220 * s, 0, fw.g_x + kSceneHalf * s, room_h, 2);
  else
    clip_to_scene_square(kSceneHalf, 3);
  draw_self();
  // Ends the clip, which would otherwise carry over to whatever is drawn next.
  tc::renderer().reset_shader();
}

void obj_short_0_security::on_create() {
  take_skeleton(*this, "shorts/short_0/security_quard.json", "spr_short_0_security");
  image_xscale = image_yscale = global.g_scale;
  set_animation("s_idle");
}

void obj_short_0_security::on_animation_end(int track, const std::string&) {
  if (track == 0) set_animation("s_idle");
}

void obj_short_0_security::set_animation(const std::string& name) { play_animation(*this, name); }

const std::string& obj_short_0_security::animation() const { return animation_of(*this); }

}  // namespace game
