#include "shorts/short_54/short_54.h"

#include <string>

#include "curriculum/short_rooms.h"
#include "platform/runtime/world.h"
#include "shorts/common/sounds.h"

namespace game {

TC_REGISTER_SHORT(54, obj_short_54_contr);
TC_REGISTER_KIND(obj_short_54_hats);

namespace {

// Hat j of the skeleton ("slot_" + j, counted row by row) takes list position j - 1; its
// endings are "action" + (2j - 1) (the bare "action" for the first) and "action" + 2j.
PictureChoice hat(int j, double left, double right, double top, double bottom, double hint_dx,
                  double hint_dy) {
  PictureChoice c = make_choice({slot_prefix("slot_" + std::to_string(j))},
                                scaled_rect(left, right, top, bottom), hint_dx, hint_dy);
  c.list_position = j - 1;
  const std::string right_end = j == 1 ? "action" : "action" + std::to_string(2 * j - 1);
  c.right = {{right_end, "snd_short_54_right"}};
  c.wrong = {{"action" + std::to_string(2 * j), "snd_short_54_wrong"}};
  return c;
}

}  // namespace

const PictureChoiceSpec& short_54_spec() {
  static const PictureChoiceSpec spec = [] {
    PictureChoiceSpec s;
    s.name = "colored_hats";
    s.koef = 1;
    s.other_colours = 5;
    s.ambience = "snd_short_54_idle";
    s.intro_line = "shorts_g54_p1_";
    s.hint_line = "shorts_g54_p2_";
    s.start = TaskStart::direct;
    s.first_hint_seconds = 10;
    s.hand_mirrored = false;
    s.hand_angle = 20;
    s.skeleton_file = "shorts/short_54/55_hat.json";
    s.cache_name = "spr_short_55_hats";
    s.frozen = false;
    s.rect_anchor_dx = s.hint_anchor_dx = -190;
    s.rect_anchor_dy = s.hint_anchor_dy = -90;
    // The colour fields count the hats column by column (col_1..col_3 the left column from
    // the top, col_4..col_6 the right one), and the press and the hint go in that order: a
    // point on the columns' shared edge is the left column's.
    s.choices = {
        hat(1, -55, 55, -50, 50, 0, 0),
        hat(3, -55, 55, 60, 160, 0, 110),
        hat(5, -55, 55, 165, 265, 0, 215),
        hat(2, 55, 165, -80, 50, 110, 0),
        hat(4, 55, 165, 60, 160, 110, 110),
        hat(6, 55, 165, 165, 265, 110, 215),
    };
    // The girl's dress and bows show the colour she wants, whichever hat is chosen.
    s.target_slots = {slot_prefix("slot_0")};
    s.tap_sounds = {snd_short_tap};
    s.hold = EndingHold::reached_minus_one;
    return s;
  }();
  return spec;
}

const PictureChoiceSpec& obj_short_54_contr::spec() const { return short_54_spec(); }

tc::Ref<ChoicePicture> obj_short_54_contr::create_picture(double px, double py, int depth) {
  return tc::create<obj_short_54_hats>(px, py, depth);
}

}  // namespace game
