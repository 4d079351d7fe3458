#include "shorts/short_10/short_10.h"

#include "curriculum/short_rooms.h"
#include "game/globals.h"
#include "platform/runtime/world.h"

namespace game {

TC_REGISTER_SHORT(10, obj_short_10_contr);
TC_REGISTER_KIND(obj_short_10_seeds);

namespace {

// A packet: its slot, its rectangle and hint point, and its planting animation (the art
// numbers the plantings differently from the packets), then "right" or "wrong".
PictureChoice packet(const char* slot, ChoiceRect rect, double hint_dx, const char* planting) {
  PictureChoice c = make_choice({exact_slot(slot)}, rect, hint_dx, 0);
  c.right = {{planting, "snd_short_10_right"}, {"right", ""}};
  c.wrong = {{planting, "snd_short_10_wrong"}, {"wrong", ""}};
  return c;
}

PictureChoiceSpec make_spec() {
  PictureChoiceSpec s;
  s.name = "color_planting";
  s.excluded = {kWhite};
  s.intro_line = "shorts_g10_p1_";
  s.hint_line = "shorts_g10_p2_";
  s.start = TaskStart::task_line;
  s.skeleton_file = "shorts/short_10/seed_11.json";
  s.cache_name = "spr_short_10_seeds";
  s.first_animation = "idle";
  s.rect_anchor_dx = s.hint_anchor_dx = -130;
  s.rect_anchor_dy = s.hint_anchor_dy = 200;
  s.choices = {packet("slot2_0", scaled_rect(-45, 75, -70, 65), 10, "option_3"),
               packet("slot0_0", scaled_rect(75, 195, -80, 55), 135, "option_1"),
               packet("slot1_0", scaled_rect(195, 315, -70, 65), 255, "option_2")};
  // The first packet's hint point sits beside the anchor in room units at every scale.
  s.choices[0].hint_unscaled = true;
  s.tap_sounds = {"snd_short_10_tap"};
  // The plant keeps growing to the end of its answer; nothing is held.
  s.hold = EndingHold::none;
  return s;
}

}  // namespace

void obj_short_10_seeds::after_decision(int) {
  paint({slot_prefix(right() ? "slot3" : "slot4")}, col);
  start_ending();
}

const PictureChoiceSpec& obj_short_10_contr::spec() const {
  static const PictureChoiceSpec s = make_spec();
  return s;
}

tc::Ref<ChoicePicture> obj_short_10_contr::create_picture(double px, double py, int depth) {
  return tc::create<obj_short_10_seeds>(px, py, depth);
}

}  // namespace game
