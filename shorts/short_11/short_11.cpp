#include "shorts/short_11/short_11.h"

#include <string>

#include "curriculum/short_rooms.h"
#include "game/globals.h"
#include "platform/runtime/world.h"

namespace game {

TC_REGISTER_SHORT(11, obj_short_11_contr);
TC_REGISTER_KIND(obj_short_11_lock);

namespace {

// Key k's slots, rectangle and hint point; its try of the lock is its own animation.
PictureChoice key(int k, const char* slots, ChoiceRect rect, double hint_dx) {
  PictureChoice c = make_choice({slot_prefix(slots)}, rect, hint_dx, 0);
  const std::string name = "key" + std::to_string(k);
  c.right = {{name + "_right", "snd_short_11_right"}};
  c.wrong = {{name + "_wrong", "snd_short_11_wrong"}};
  return c;
}

PictureChoiceSpec make_spec() {
  PictureChoiceSpec s;
  s.name = "colored_lock";
  s.intro_line = "shorts_g11_p1_";
  s.hint_line = "shorts_g11_p2_";
  s.start = TaskStart::direct;
  s.skeleton_file = "shorts/short_11/key_12.json";
  s.cache_name = "spr_short_11_lock";
  s.first_animation = "idle";
  s.rect_anchor_dx = s.hint_anchor_dx = -200;
  s.rect_anchor_dy = s.hint_anchor_dy = 185;
  s.choices = {key(1, "slot1", scaled_rect(-80, 80, -120, 120), 0),
               key(2, "slot0", scaled_rect(115, 275, -120, 120), 195),
               key(3, "slot2", scaled_rect(315, 475, -120, 120), 395)};
  // The lock wears the target colour.
  s.target_slots = {slot_prefix("slot3"), slot_prefix("slot4")};
  s.tap_sounds = {"snd_short_11_tap"};
  // The key stays where its try left it.
  s.hold = EndingHold::none;
  return s;
}

}  // namespace

const PictureChoiceSpec& obj_short_11_contr::spec() const {
  static const PictureChoiceSpec s = make_spec();
  return s;
}

tc::Ref<ChoicePicture> obj_short_11_contr::create_picture(double px, double py, int depth) {
  return tc::create<obj_short_11_lock>(px, py, depth);
}

}  // namespace game
