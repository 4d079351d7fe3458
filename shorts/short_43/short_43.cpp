/*
 * Describes a three-can colour choice as one data table for the shared picture-choice controller.
 * The controller class hands over that table and creates the mechanic as its picture, while the
 * rest of the behaviour is inherited.
 */
#include "shorts/short_43/short_43.h"

#include "curriculum/short_rooms.h"
#include "platform/runtime/world.h"
#include "shorts/common/sounds.h"

namespace game {

TC_REGISTER_SHORT(43, obj_short_43_contr);
TC_REGISTER_KIND(obj_short_43_mechanic);

const PictureChoiceSpec& short_43_spec() {
  // Built on the first call and kept, so the returned reference stays valid and later calls cost
  // nothing.
  static const PictureChoiceSpec spec = [] {
    PictureChoiceSpec s;
    s.name = "color_service_station";
    s.other_colours = 2;
    s.ambience = "snd_short_43_idle";
    s.intro_line = "shorts_g43_p1_";
    s.hint_line = "shorts_g43_p2_";
    s.start = TaskStart::direct;
    s.first_hint_seconds = 10;
    s.skeleton_file = "shorts/short_43/sto.json";
    s.cache_name = "spr_short_43_mechanic";
    s.retrying_loader = true;
    s.frozen = true;
    // The cans stand 180 apart, with the first one's middle at 0. Adding this anchor puts the
    // middles 0, 180 and 360 at -180, 0 and 180.
    s.rect_anchor_dx = s.hint_anchor_dx = -180;
    s.rect_anchor_dy = s.hint_anchor_dy = 220;
    // The "slot1" prefix also takes the spray cloud "slot1_3": it starts in the first can's
    // colour and is hidden until the gun sprays, by when it wears the chosen one.
    s.choices = {
        make_choice({slot_prefix("slot1")}, scaled_rect(-60, 60, -80, 90), 0, 0),
        make_choice({slot_prefix("slot2")}, scaled_rect(120, 240, -80, 90), 180, 0),
        make_choice({slot_prefix("slot3")}, scaled_rect(300, 420, -80, 90), 360, 0),
    };
    s.result_slots = {exact_slot("slot1_3"), slot_prefix("slot0")};
    s.tap_sounds = {snd_short_tap};
    s.right = {{"action_1", "snd_short_43_right"}};
    s.wrong = {{"action_2", "snd_short_43_wrong"}};
    s.hold = EndingHold::reached;
    return s;
  }();
  return spec;
}

const PictureChoiceSpec& obj_short_43_contr::spec() const { return short_43_spec(); }

// Overridden so that the picture is the mechanic's own kind and not the plain base.
tc::Ref<ChoicePicture> obj_short_43_contr::create_picture(double px, double py, int depth) {
  return tc::create<obj_short_43_mechanic>(px, py, depth);
}

}  // namespace game
