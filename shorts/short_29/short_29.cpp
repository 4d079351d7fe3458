#include "shorts/short_29/short_29.h"

#include "curriculum/short_rooms.h"
#include "platform/runtime/world.h"
#include "shorts/common/sounds.h"

namespace game {

TC_REGISTER_SHORT(29, obj_short_29_contr);
TC_REGISTER_KIND(obj_short_29_puddle);

const PictureChoiceSpec& short_29_spec() {
  static const PictureChoiceSpec spec = [] {
    PictureChoiceSpec s;
    s.name = "colored_puddle";
    s.other_colours = 2;
    s.excluded = {kWhite, kLightBlue};
    s.ambience = "snd_short_29_idle";
    // The intro only tells the story; the colour comes with the spoken task, which a made
    // choice silences (the start is guarded by `done`).
    s.intro_line = "shorts_g29_p1";
    s.intro_names_colour = false;
    s.hint_line = "shorts_g29_p2_";
    s.start = TaskStart::task_line;
    s.first_hint_seconds = 12;
    s.skeleton_file = "shorts/short_29/umbrella.json";
    s.cache_name = "spr_short_29_umbrella";
    s.retrying_loader = true;
    s.frozen = true;
    s.first_animation = "idle_1";
    s.rect_anchor_dx = -200;
    s.rect_anchor_dy = 220;
    // The hand points a little above the umbrellas' middles.
    s.hint_anchor_dx = -200;
    s.hint_anchor_dy = 200;
    s.choices = {
        make_choice({slot_prefix("slot_0")}, scaled_rect(-95, 70, -90, 90), 0, 0),
        make_choice({slot_prefix("slot_1")}, scaled_rect(110, 280, -90, 90), 185, 0),
        make_choice({slot_prefix("slot_2")}, scaled_rect(330, 495, -90, 90), 415, 0),
    };
    s.result_slots = {slot_prefix("slot_3")};
    s.tap_sounds = {snd_short_tap};
    s.right = {{"action_1_1", "snd_short_29_right"}};
    s.wrong = {{"action_2_1", "snd_short_29_wrong"}};
    s.hold = EndingHold::reached_minus_one;
    return s;
  }();
  return spec;
}

const PictureChoiceSpec& obj_short_29_contr::spec() const { return short_29_spec(); }

tc::Ref<ChoicePicture> obj_short_29_contr::create_picture(double px, double py, int depth) {
  return tc::create<obj_short_29_puddle>(px, py, depth);
}

}  // namespace game
