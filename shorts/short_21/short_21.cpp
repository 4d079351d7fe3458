/*
 * Supplies the pasta game's data to the shared picture-choice family: two bowls, their tap areas,
 * and endings that belong to each bowl. The pasta helper builds a bowl's choice, spec gathers the
 * choices with the scene settings, and create_picture gives the family its picture kind.
 */
#include "shorts/short_21/short_21.h"

#include "curriculum/short_rooms.h"
#include "platform/runtime/world.h"
#include "shorts/common/sounds.h"

namespace game {

TC_REGISTER_SHORT(21, obj_short_21_contr);
TC_REGISTER_KIND(obj_short_21_pasta);

namespace {

// k numbers the bowl's endings and sounds: 2 gives "action_1_2" with "snd_short_21_right_2" when
// right, and "action_2_2" with "snd_short_21_wrong_2" when wrong.
PictureChoice pasta(int k, const char* prefix, ChoiceRect rect, double hint_dx) {
  PictureChoice c = make_choice({slot_prefix(prefix)}, rect, hint_dx, 0);
  const std::string n = std::to_string(k);
  c.right = {{"action_1_" + n, "snd_short_21_right_" + n}};
  c.wrong = {{"action_2_" + n, "snd_short_21_wrong_" + n}};
  return c;
}

}  // namespace

const PictureChoiceSpec& obj_short_21_contr::spec() const {
  // Made once and kept for later games, so it must hold nothing that differs from one game to the
  // next.
  static const PictureChoiceSpec spec = [] {
    PictureChoiceSpec s;
    s.name = "colored_pasta";
    s.other_colours = 1;
    s.ambience = "snd_short_21_idle";
    s.intro_line = "shorts_g21_p1_";
    s.hint_is_intro = true;
    s.start = TaskStart::direct;
    s.first_hint_seconds = 12;
    // The hand keeps the pose its creation gives it.
    s.hand_mirrored = false;
    s.hand_angle = 0;
    s.skeleton_file = "shorts/short_21/colored_pasta.json";
    s.cache_name = "spr_pasta";
    s.depth = -2;
    s.frozen = true;
    s.extra_tracks = {{1, "bubl"}};
    // Tap areas and hints share one anchor. The second bowl's hint offset, 240, is the middle of
    // its range, (140 + 340) / 2.
    s.rect_anchor_dx = s.hint_anchor_dx = -200;
    s.rect_anchor_dy = s.hint_anchor_dy = 80;
    s.choices = {
        pasta(1, "slot2", scaled_rect(-100, 100, -100, 85), 0),
        pasta(2, "slot3", scaled_rect(140, 340, -130, 85), 240),
    };
    s.neutral = {{slot_prefix("slot1"), kPastaPlain}};
    s.tap_sounds = {snd_short_tap};
    s.hold = EndingHold::reached_minus_one;
    return s;
  }();
  return spec;
}

tc::Ref<ChoicePicture> obj_short_21_contr::create_picture(double px, double py, int depth) {
  return tc::create<obj_short_21_pasta>(px, py, depth);
}

}  // namespace game
