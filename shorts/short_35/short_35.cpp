#include "shorts/short_35/short_35.h"

#include <string>

#include "curriculum/short_rooms.h"
#include "platform/runtime/world.h"

namespace game {

TC_REGISTER_SHORT(35, obj_short_35_contr);
TC_REGISTER_KIND(obj_short_35_builder);

namespace {

// Bucket k: the builder dips his brush in it and paints ("action_" + k, with that bucket's
// sound), then cheers or frowns.
PictureChoice bucket(int k, double left, double right, double hint_dx) {
  PictureChoice c = make_choice({slot_prefix("slot" + std::to_string(k))},
                                scaled_rect(left, right, -90, 90), hint_dx, 0);
  const EndingStage dip{"action_" + std::to_string(k), "snd_short_35_choice_" + std::to_string(k)};
  c.right = {dip, {"action_4", "snd_short_35_right"}};
  c.wrong = {dip, {"action_5", "snd_short_35_wrong"}};
  return c;
}

}  // namespace

const PictureChoiceSpec& short_35_spec() {
  static const PictureChoiceSpec spec = [] {
    PictureChoiceSpec s;
    s.name = "colored_glue";
    s.other_colours = 2;
    s.ambience = "snd_short_35_idle";
    s.intro_line = "shorts_g35_p1_";
    s.hint_line = "shorts_g35_p2_";
    s.start = TaskStart::direct;
    s.first_hint_seconds = 10;
    s.skeleton_file = "shorts/short_35/paint_36.json";
    s.cache_name = "spr_short_36_builder";
    s.frozen = false;
    s.rect_anchor_dx = s.hint_anchor_dx = -155;
    s.rect_anchor_dy = s.hint_anchor_dy = 220;
    // The "slot1" prefix also takes the brush's bristles "slot1_3": they start in the first
    // bucket's colour and wear the chosen one from the decision on.
    s.choices = {bucket(1, -80, 80, 0), bucket(2, 80, 240, 160), bucket(3, 240, 400, 320)};
    s.result_slots = {exact_slot("slot1_3"), slot_prefix("slot5")};
    s.tap_sounds = {"snd_short_35_tap"};
    s.hold = EndingHold::reached;
    return s;
  }();
  return spec;
}

void obj_short_35_builder::on_animation_event(int, const std::string& event) {
  if (event != "paint" || !decided()) return;
  paint({exact_slot("slot1_3"), slot_prefix("slot4")}, col);
}

const PictureChoiceSpec& obj_short_35_contr::spec() const { return short_35_spec(); }

tc::Ref<ChoicePicture> obj_short_35_contr::create_picture(double px, double py, int depth) {
  return tc::create<obj_short_35_builder>(px, py, depth);
}

}  // namespace game
