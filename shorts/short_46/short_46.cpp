#include "shorts/short_46/short_46.h"

#include "curriculum/short_rooms.h"
#include "platform/runtime/world.h"
#include "shorts/common/sounds.h"

namespace game {

TC_REGISTER_SHORT(46, obj_short_46_contr);
TC_REGISTER_KIND(obj_short_46_chair);

const PictureChoiceSpec& short_46_spec() {
  static const PictureChoiceSpec spec = [] {
    PictureChoiceSpec s;
    s.name = "colored_chair";
    s.other_colours = 2;
    s.ambience = "snd_short_46_idle";
    // The intro only tells the story; the colour comes with the spoken task, which a made
    // choice silences (the start is guarded by `done`).
    s.intro_line = "shorts_g46_p1";
    s.intro_names_colour = false;
    s.hint_line = "shorts_g46_p2_";
    s.start = TaskStart::task_line;
    s.first_hint_seconds = 12;
    s.skeleton_file = "shorts/short_46/47_boy.json";
    s.cache_name = "spr_short_46_chair";
    s.retrying_loader = true;
    s.frozen = true;
    s.rect_anchor_dx = s.hint_anchor_dx = -200;
    s.rect_anchor_dy = s.hint_anchor_dy = 220;
    s.choices = {
        make_choice({slot_prefix("slot3")}, scaled_rect(-80, 80, -85, 90), 0, 0),
        make_choice({slot_prefix("slot4")}, scaled_rect(90, 250, -85, 90), 170, 0),
        make_choice({slot_prefix("slot5")}, scaled_rect(260, 420, -85, 90), 340, 0),
    };
    s.result_slots = {slot_prefix("slot6")};
    s.tap_sounds = {snd_short_tap};
    s.right = {{"action_1", "snd_short_46_right"}};
    s.wrong = {{"action_2", "snd_short_46_wrong"}};
    // Whatever frame the end notice comes on, the boy stays in the ending's final pose.
    s.hold = EndingHold::last;
    return s;
  }();
  return spec;
}

const PictureChoiceSpec& obj_short_46_contr::spec() const { return short_46_spec(); }

tc::Ref<ChoicePicture> obj_short_46_contr::create_picture(double px, double py, int depth) {
  return tc::create<obj_short_46_chair>(px, py, depth);
}

}  // namespace game
