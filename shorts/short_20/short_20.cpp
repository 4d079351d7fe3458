/*
 * Describes the tricycle game as data for the shared picture-choice family and tells it which kind
 * of picture to create. The spec names the skeleton, the three paint pots, the slots to colour and
 * the two endings; the play itself comes from ChoiceContr and ChoicePicture.
 */
#include "shorts/short_20/short_20.h"

#include "curriculum/short_rooms.h"
#include "platform/runtime/world.h"

namespace game {

TC_REGISTER_SHORT(20, obj_short_20_contr);
TC_REGISTER_KIND(obj_short_20_tricycle);

const PictureChoiceSpec& obj_short_20_contr::spec() const {
  // Built on the first call and shared by every later one, so values that change between games,
  // such as the target colour, must not be read in here.
  static const PictureChoiceSpec spec = [] {
    PictureChoiceSpec s;
    s.name = "tricycle_repair";
    s.other_colours = 2;
    s.excluded = {kWhite, kBlack};
    s.ambience = "snd_short_20_idle";
    s.intro_line = "shorts_g20_p1_";
    s.hint_line = "shorts_g20_p2_";
    s.start = TaskStart::direct;
    s.first_hint_seconds = 12;
    s.skeleton_file = "shorts/short_20/21_bike_and_monkey.json";
    s.cache_name = "spr_short_20_tricycle";
    s.frozen = false;
    s.rect_anchor_dx = s.hint_anchor_dx = -130;
    s.rect_anchor_dy = s.hint_anchor_dy = 270;
    // The pots stand 135 units apart. The third number pair's hint offset of 270 is the middle of
    // its tap range, (210 + 330) / 2.
    s.choices = {
        make_choice({exact_slot("slot2")}, scaled_rect(-60, 60, -50, 45), 0, 0),
        make_choice({exact_slot("slot4")}, scaled_rect(75, 195, -50, 45), 135, 0),
        make_choice({exact_slot("slot5")}, scaled_rect(210, 330, -50, 45), 270, 0),
    };
    // The bare tricycle, and the parts that hang on it ("slot4..." but the pot "slot4").
    s.neutral = {{exact_slot("slot1"), kTricycleBare}, {slot_prefix("slot4"), kTricycleBare}};
    // The same slot that neutral paints bare above.
    s.result_slots = {exact_slot("slot1")};
    s.tap_sounds = {"snd_short_20_tap"};
    // Set on the spec rather than on a choice, so the three pots share one right and one wrong
    // ending.
    s.right = {{"action_1", "snd_short_20_right"}};
    s.wrong = {{"action_2", "snd_short_20_wrong"}};
    s.hold = EndingHold::reached;
    return s;
  }();
  return spec;
}

tc::Ref<ChoicePicture> obj_short_20_contr::create_picture(double px, double py, int depth) {
  return tc::create<obj_short_20_tricycle>(px, py, depth);
}

}  // namespace game
