/*
 * Describes a feeding game with three foods as data and drives the monster's animations. The spec
 * from make_spec() gives the shared choice code its foods, lines, sounds and skeleton. Until a
 * choice is made, the monster's alarm plays chatter and the end of that animation brings back
 * plain idle. Afterwards the ends of the eating and answer animations are handled here first and
 * then passed on to ChoicePicture.
 */
#include "shorts/short_14/short_14.h"

#include <string>

#include "curriculum/short_rooms.h"
#include "game/globals.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"

namespace game {

TC_REGISTER_SHORT(14, obj_short_14_contr);
TC_REGISTER_KIND(obj_short_14_monster);

namespace {

constexpr const char* kIdle = "idle_0";

// These are the names food() builds for k from 1 to 3. A food with another number needs its name
// here too, or its slots stay visible after it is eaten.
bool is_eating(const std::string& a) {
  return a == "action_1" || a == "action_2" || a == "action_3";
}

bool is_answer(const std::string& a) { return a == "action_tru_0" || a == "action_wrong_0"; }

// Food k: its slots, rectangle and hint point; the monster eats it, then answers.
PictureChoice food(int k, ChoiceRect rect, double hint_dx, double hint_dy) {
  // Slots count from 0 but foods from 1: food 1 uses the prefix made from "slot0", with action_1
  // and snd_short_14_food1.
  PictureChoice c =
      make_choice({slot_prefix("slot" + std::to_string(k - 1))}, rect, hint_dx, hint_dy);
  const std::string eat = "action_" + std::to_string(k);
  const std::string crunch = "snd_short_14_food" + std::to_string(k);
  // Both outcomes open with the same eating step, so only the second step shows whether the choice
  // was right.
  c.right = {{eat, crunch}, {"action_tru_0", "snd_short_14_right"}};
  c.wrong = {{eat, crunch}, {"action_wrong_0", "snd_short_14_wrong"}};
  return c;
}

PictureChoiceSpec make_spec() {
  PictureChoiceSpec s;
  s.name = "colored_monster_feeding";
  s.excluded = {kWhite, kBlack};
  s.intro_line = "shorts_g14_p1";
  s.intro_names_colour = false;
  s.hint_line = "shorts_g14_p2_";
  s.start = TaskStart::task_line;
  s.skeleton_file = "shorts/short_14/15_color_monster_feeding.json";
  s.cache_name = "spr_short_14_monster";
  s.first_animation = kIdle;
  s.rect_anchor_dx = s.hint_anchor_dx = -180;
  s.rect_anchor_dy = s.hint_anchor_dy = 220;
  s.choices = {food(1, scaled_rect(-75, 85, -120, 20), 0, -60),
               food(2, scaled_rect(105, 265, -100, 40), 185, -40),
               food(3, scaled_rect(280, 440, -110, 30), 360, -50)};
  // The monster wears the target; the foods' longer prefixes keep their own colours.
  s.target_slots = {slot_prefix("slot")};
  s.tap_sounds = {"snd_short_14_tap"};
  // The monster goes back to idle after its answer.
  s.hold = EndingHold::none;
  return s;
}

}  // namespace

void obj_short_14_monster::on_create() {
  alarm[0] = tc::seconds_to_frames(kChatterFirstSeconds);
}

void obj_short_14_monster::on_alarm(int n) {
  // Leaving here without setting the alarm again ends the chatter for good.
  if (n != 0 || done == 1) return;
  const int k = tc::rng().int_range(1, 2);
  // Played once, not looped, so that its end reaches on_animation_end(), which restarts idle. The
  // same k picks the matching sound.
  play_animation(*this, "idle_" + std::to_string(k), /*loop=*/false);
  snd("snd_short_14_idle" + std::to_string(k));
  alarm[0] = tc::seconds_to_frames(kChatterSeconds);
}

void obj_short_14_monster::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  if (!decided()) {
    if (animation == "idle_1" || animation == "idle_2") play_animation(*this, kIdle);
    return;
  }
  if (is_eating(animation)) {
    // The food is in the monster now: it must not come back to its plate for the answer.
    if (tc::Skeleton* s = tc::skeleton_of(*this))
      s->set_slot_colour_prefix("slot" + std::to_string(num - 1), col, 0);
  } else if (is_answer(animation)) {
    play_animation(*this, kIdle);
  }
  // Called last, so the food is already hidden when the shared code handles the end of the eating
  // step.
  ChoicePicture::on_animation_end(track, animation);
}

const PictureChoiceSpec& obj_short_14_contr::spec() const {
  // Built on the first call and kept, so the returned reference stays valid.
  static const PictureChoiceSpec s = make_spec();
  return s;
}

tc::Ref<ChoicePicture> obj_short_14_contr::create_picture(double px, double py, int depth) {
  return tc::create<obj_short_14_monster>(px, py, depth);
}

}  // namespace game
