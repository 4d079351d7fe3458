#include "shorts/short_11/short_11.h"

#include "curriculum/short_rooms.h"
#include "game/globals.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"

namespace game {

TC_REGISTER_SHORT(11, obj_short_11_contr);
TC_REGISTER_KIND(obj_short_11_lock);

namespace {

const ChoiceLayout kLayout{
    -200, 185,
    {{{-80, -120, 80, 120}, {115, -120, 275, 120}, {315, -120, 475, 120}}},
    {{{0, 0}, {195, 0}, {395, 0}}}};

std::string key_try(int choice, bool right) {
  return "key" + std::to_string(choice) + (right ? "_right" : "_wrong");
}

}  // namespace

void obj_short_11_lock::on_create() {
  set_up("shorts/short_11/key_12.json", "spr_short_11_lock", "idle");
}

const ChoiceLayout& obj_short_11_lock::layout() const { return kLayout; }

void obj_short_11_lock::colour_choices(const std::vector<int>& colours) {
  store_colours(colours);
  if (tc::Skeleton* s = tc::skeleton_of(*this)) {
    s->set_slot_colour_prefix("slot1", col_1);
    s->set_slot_colour_prefix("slot0", col_2);
    s->set_slot_colour_prefix("slot2", col_3);
    // The lock wears the target colour.
    s->set_slot_colour_prefix("slot3", global.short_color);
    s->set_slot_colour_prefix("slot4", global.short_color);
  }
}

void obj_short_11_lock::react() {
  snd("snd_short_11_tap");
  snd(right() ? "snd_short_11_right" : "snd_short_11_wrong");
  play_animation(*this, key_try(choice, right()), /*loop=*/false);
}

void obj_short_11_lock::on_animation_end(int track, const std::string& animation) {
  if (track != 0 || choice == 0) return;
  if (animation == key_try(choice, right())) reaction_over();
}

OnePictureMember obj_short_11_contr::member() const {
  return {"colored_lock", {}, "shorts_g11_p1_" + global.short_color_name, "shorts_g11_p2_",
          TaskStart::direct};
}

tc::Ref<OnePicture> obj_short_11_contr::create_picture(double px, double py) {
  return tc::create<obj_short_11_lock>(px, py, kPictureDepth);
}

}  // namespace game
