#include "shorts/short_10/short_10.h"

#include "curriculum/short_rooms.h"
#include "game/globals.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"

namespace game {

TC_REGISTER_SHORT(10, obj_short_10_contr);
TC_REGISTER_KIND(obj_short_10_seeds);

namespace {

const ChoiceLayout kLayout{
    -130, 200,
    {{{-45, -70, 75, 65}, {75, -80, 195, 55}, {195, -70, 315, 65}}},
    {{{10, 0}, {135, 0}, {255, 0}}},
    /*first_hint_unscaled=*/true};

// The planting animation of each packet: the art numbers them differently from the choices.
const char* const kPlanting[3] = {"option_3", "option_1", "option_2"};

}  // namespace

void obj_short_10_seeds::on_create() {
  set_up("shorts/short_10/seed_11.json", "spr_short_10_seeds", "idle");
}

const ChoiceLayout& obj_short_10_seeds::layout() const { return kLayout; }

void obj_short_10_seeds::colour_choices(const std::vector<int>& colours) {
  store_colours(colours);
  if (tc::Skeleton* s = tc::skeleton_of(*this)) {
    s->set_slot_colour("slot2_0", col_1);
    s->set_slot_colour("slot0_0", col_2);
    s->set_slot_colour("slot1_0", col_3);
  }
}

void obj_short_10_seeds::react() {
  snd("snd_short_10_tap");
  snd(right() ? "snd_short_10_right" : "snd_short_10_wrong");
  if (tc::Skeleton* s = tc::skeleton_of(*this))
    s->set_slot_colour_prefix(right() ? "slot3" : "slot4", col);
  play_animation(*this, kPlanting[choice - 1], /*loop=*/false);
}

void obj_short_10_seeds::on_animation_end(int track, const std::string& animation) {
  if (track != 0 || choice == 0) return;
  if (animation == kPlanting[choice - 1]) {
    play_animation(*this, right() ? "right" : "wrong", /*loop=*/false);
  } else if (animation == "right" || animation == "wrong") {
    reaction_over();
  }
}

OnePictureMember obj_short_10_contr::member() const {
  return {"color_planting", {kWhite}, "shorts_g10_p1_" + global.short_color_name,
          "shorts_g10_p2_", TaskStart::task_line};
}

tc::Ref<OnePicture> obj_short_10_contr::create_picture(double px, double py) {
  return tc::create<obj_short_10_seeds>(px, py, kPictureDepth);
}

}  // namespace game
