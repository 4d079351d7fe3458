#include "shorts/short_38/short_38.h"

#include "curriculum/short_rooms.h"
#include "platform/runtime/world.h"
#include "shorts/common/sounds.h"

namespace game {

TC_REGISTER_SHORT(38, obj_short_38_contr);
TC_REGISTER_KIND(obj_short_38_bean);

namespace {

// The rows keep their height in room units at every scale, and so does the first cabbage's
// width; the other two move and widen with g_scale.
ChoiceRect cabbage_rect(double left, double right, bool x_unscaled) {
  ChoiceRect r = scaled_rect(left, right, -80, 85);
  r.x_unscaled = x_unscaled;
  r.y_unscaled = true;
  return r;
}

}  // namespace

const PictureChoiceSpec& short_38_spec() {
  static const PictureChoiceSpec spec = [] {
    PictureChoiceSpec s;
    s.name = "colored_cabbage";
    s.other_colours = 2;
    // Only the other cabbages avoid white and black: black may still be the target.
    s.excluded = {kWhite, kBlack};
    s.ambience = "snd_short_38_idle";
    s.intro_line = "shorts_g38_p1_";
    s.hint_line = "shorts_g38_p2_";
    s.start = TaskStart::direct;
    s.first_hint_seconds = 10;
    s.skeleton_file = "shorts/short_38/39_cauliflower.json";
    s.cache_name = "spr_short_38_bean";
    s.retrying_loader = true;
    s.frozen = true;
    s.rect_anchor_dx = s.hint_anchor_dx = -212;
    s.rect_anchor_dy = s.hint_anchor_dy = 210;
    s.choices = {
        make_choice({exact_slot("slot1_1")}, cabbage_rect(-85, 80, true), 0, 0),
        make_choice({exact_slot("slot2_1")}, cabbage_rect(120, 305, false), 210, 0),
        make_choice({exact_slot("slot3_1")}, cabbage_rect(330, 515, false), 420, 0),
    };
    s.result_slots = {slot_prefix("slot4")};
    s.tap_sounds = {snd_short_tap, "snd_short_38_tap"};
    s.right = {{"action_1", "snd_short_38_right"}};
    s.wrong = {{"action_2", "snd_short_38_wrong"}};
    s.hold = EndingHold::reached;
    return s;
  }();
  return spec;
}

const PictureChoiceSpec& obj_short_38_contr::spec() const { return short_38_spec(); }

tc::Ref<ChoicePicture> obj_short_38_contr::create_picture(double px, double py, int depth) {
  return tc::create<obj_short_38_bean>(px, py, depth);
}

}  // namespace game
