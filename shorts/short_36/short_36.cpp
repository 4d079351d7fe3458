/*
 * Describes the bakery as one table of choices, tap rectangles, sounds and endings. The controller
 * hands the table to the shared picture-choice base through spec() and supplies the picture object
 * through create_picture; neither class adds play rules of its own.
 */
#include "shorts/short_36/short_36.h"

#include "curriculum/short_rooms.h"
#include "platform/runtime/world.h"

namespace game {

TC_REGISTER_SHORT(36, obj_short_36_contr);
TC_REGISTER_KIND(obj_short_36_dough);

const PictureChoiceSpec& short_36_spec() {
  static const PictureChoiceSpec spec = [] {
    PictureChoiceSpec s;
    s.name = "colored_bakery";
    s.other_colours = 2;
    s.excluded = {kWhite};
    s.ambience = "snd_short_36_idle_";
    s.intro_line = "shorts_g36_p1_";
    s.hint_line = "shorts_g36_p2_";
    s.start = TaskStart::direct;
    s.first_hint_seconds = 12;
    s.skeleton_file = "shorts/short_36/37_colored_pastries.json";
    s.cache_name = "spr_short_36_dough";
    s.frozen = true;
    s.rect_anchor_dx = -190;
    s.rect_anchor_dy = 220;
    s.hint_anchor_dx = -190;
    s.hint_anchor_dy = 240;
    // Neighbouring rectangles meet at 93 and 275, so the row has no dead gap between doughs. Each
    // hint offset lies near the middle of its rectangle: 185 against 184 for the second.
    s.choices = {
        make_choice({slot_prefix("slot1")}, scaled_rect(-90, 93, -90, 90), 0, 0),
        make_choice({slot_prefix("slot2")}, scaled_rect(93, 275, -90, 90), 185, 0),
        make_choice({slot_prefix("slot3")}, scaled_rect(275, 455, -90, 90), 370, 0),
    };
    s.result_slots = {slot_prefix("slot0")};
    s.tap_sounds = {"snd_short_36_tap"};
    s.right = {{"action_2", "snd_short_36_right"}, {"action_3", ""}};
    s.wrong = {{"action_1", "snd_short_36_wrong"}};
    s.hold = EndingHold::reached;
    return s;
  }();
  return spec;
}

const PictureChoiceSpec& obj_short_36_contr::spec() const { return short_36_spec(); }

tc::Ref<ChoicePicture> obj_short_36_contr::create_picture(double px, double py, int depth) {
  return tc::create<obj_short_36_dough>(px, py, depth);
}

}  // namespace game
