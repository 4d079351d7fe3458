#include "shorts/short_14/short_14.h"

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

const ChoiceLayout kLayout{
    -180, 220,
    {{{-75, -120, 85, 20}, {105, -100, 265, 40}, {280, -110, 440, 30}}},
    {{{0, -60}, {185, -40}, {360, -50}}}};

constexpr const char* kIdle = "idle_0";

bool is_eating(const std::string& a) {
  return a == "action_1" || a == "action_2" || a == "action_3";
}

}  // namespace

void obj_short_14_monster::on_create() {
  set_up("shorts/short_14/15_color_monster_feeding.json", "spr_short_14_monster", kIdle);
  alarm[0] = tc::seconds_to_frames(kChatterFirstSeconds);
}

void obj_short_14_monster::on_alarm(int n) {
  if (n != 0 || done == 1) return;
  const int k = tc::rng().int_range(1, 2);
  play_animation(*this, "idle_" + std::to_string(k), /*loop=*/false);
  snd("snd_short_14_idle" + std::to_string(k));
  alarm[0] = tc::seconds_to_frames(kChatterSeconds);
}

const ChoiceLayout& obj_short_14_monster::layout() const { return kLayout; }

void obj_short_14_monster::colour_choices(const std::vector<int>& colours) {
  store_colours(colours);
  if (tc::Skeleton* s = tc::skeleton_of(*this)) {
    // The monster first, then the foods over it.
    s->set_slot_colour_prefix("slot", global.short_color);
    s->set_slot_colour_prefix("slot0", col_1);
    s->set_slot_colour_prefix("slot1", col_2);
    s->set_slot_colour_prefix("slot2", col_3);
  }
}

void obj_short_14_monster::react() {
  snd("snd_short_14_tap");
  snd("snd_short_14_food" + std::to_string(choice));
  play_animation(*this, "action_" + std::to_string(choice), /*loop=*/false);
}

void obj_short_14_monster::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  if (choice == 0) {
    if (animation == "idle_1" || animation == "idle_2") play_animation(*this, kIdle);
    return;
  }
  if (is_eating(animation)) {
    // The food is in the monster now: it must not come back to its plate for the reaction.
    if (tc::Skeleton* s = tc::skeleton_of(*this))
      s->set_slot_colour_prefix("slot" + std::to_string(choice - 1), col, 0);
    snd(right() ? "snd_short_14_right" : "snd_short_14_wrong");
    play_animation(*this, right() ? "action_tru_0" : "action_wrong_0", /*loop=*/false);
  } else if (animation == "action_tru_0" || animation == "action_wrong_0") {
    play_animation(*this, kIdle);
    reaction_over();
  }
}

OnePictureMember obj_short_14_contr::member() const {
  return {"colored_monster_feeding", {kWhite, kBlack}, "shorts_g14_p1", "shorts_g14_p2_",
          TaskStart::task_line};
}

tc::Ref<OnePicture> obj_short_14_contr::create_picture(double px, double py) {
  return tc::create<obj_short_14_monster>(px, py, kPictureDepth);
}

}  // namespace game
