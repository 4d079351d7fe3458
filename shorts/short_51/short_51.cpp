/*
 * Lays out a grid of candies, judges each tap against the target colour and ends the round once
 * the needed right candies have been tapped. The controller gives each candy a shape from a fixed
 * table and a colour from colors_list; the candy itself decides whether it is right and reports
 * through candy_tapped. Count and score change at the tap, but the game-over event waits for the
 * end of a right candy's animation, so that its leap is seen first. The done flag ties both sides
 * together: it blocks a second tap and keeps a used candy out of hints and re-enabling.
 */
#include "shorts/short_51/short_51.h"

#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_hand_help.h"
#include "curriculum/short_progress.h"
#include "curriculum/short_rooms.h"
#include "game/colours.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace game {

TC_REGISTER_SHORT(51, obj_short_51_contr);
TC_REGISTER_KIND(obj_short_51_candy);

namespace {

constexpr const char* kCandySkeleton = "shorts/short_51/52.json";
constexpr const char* kTapSound = "snd_short_51_tap";      // the wrapper crackles
constexpr const char* kRightSound = "snd_short_51_right";  // a right candy jumps away
constexpr const char* kWrongSound = "snd_short_51_wrong";  // a wrong candy shakes

std::string candy_intro_line() { return "shorts_g51_p1_" + global.short_color_name; }
std::string hint_line() { return "shorts_g51_p2_" + global.short_color_name; }

}  // namespace

// The offsets are unscaled; on_create multiplies them by g_scale and adds the scene origin. A name
// not listed here, such as "pink", gets the last pair, {170, 130}.
FruitPlace fruit_place(const std::string& colour_name) {
  if (colour_name == "blue") return {190, 135};
  if (colour_name == "black") return {180, 135};
  if (colour_name == "red") return {175, 130};
  if (colour_name == "orange") return {175, 133};
  if (colour_name == "yellow") return {170, 133};
  if (colour_name == "brown") return {165, 145};
  if (colour_name == "green") return {160, 132};
  return {170, 130};
}

// Shape 2 with "_idle" gives "candy2_idle". The result has to match an animation name in the
// skeleton file, and on_animation_end recognises the right candy by the same suffix.
std::string candy_animation(int shape, const char* suffix) {
  return "candy" + std::to_string(shape) + suffix;
}

// ---- candy ----

void obj_short_51_candy::setup(int cell, int shape, int colour, bool file_lost) {
  if (file_lost) {
    // The file failed for an earlier cell: one failure, one debug line, not nine.
    sprite_index = fallback_picture();
    tc::set_skeleton(*this, tc::fallback_skeleton(kCandySkeleton));
  } else {
    // The sprite name carries the cell number, so cell 4 asks for "spr_short_51_candy_4" and no
    // two cells share a name.
    take_skeleton(*this, kCandySkeleton, "spr_short_51_candy_" + std::to_string(cell));
  }
  image_xscale = image_yscale = global.g_scale;
  play_animation(*this, candy_animation(shape, "_idle"));
  col = colour;
  if (tc::Skeleton* sk = tc::skeleton_of(*this)) {
    // Slots whose names begin with "slot_" and the shape number take the candy's colour; the
    // others keep their own. This needs the skeleton, so it comes after the skeleton has been
    // taken, and is skipped if there is none.
    const std::string prefix = "slot_" + std::to_string(shape);
    for (const std::string& s : sk->slot_names())
      if (s.rfind(prefix, 0) == 0) sk->set_slot_colour(s, col, 1);
  }
  candy_num = shape;
}

// The box follows the candy's scale. At scale 2 a candy at (300, 200) is touched from (220, 80) to
// (380, 240), reaching further above the origin than below it.
tc::HitRect obj_short_51_candy::mt_bbox() const {
  const double sx = image_xscale, sy = image_yscale;
  return {x + kBoxLeft * sx, y + kBoxTop * sy, x + kBoxRight * sx, y + kBoxBottom * sy};
}

void obj_short_51_candy::on_mt_press() {
  if (done == 1) return;
  snd(kTapSound);
  hide_short_help_hand();
  // mt_enable stops touches now; done keeps enable_play_objects from switching this candy on again
  // later.
  mt_enable = 0;
  done = 1;
  const bool right = same_colour(col, global.short_color);
  play_animation(*this, candy_animation(candy_num, right ? "_action_1" : "_action_2"),
                 /*loop=*/false);
  snd(right ? kRightSound : kWrongSound);
  // Without a controller the candy still plays its animation and sound, but the tap is not
  // counted.
  if (obj_short_51_contr* c = contr.get()) c->candy_tapped(right);
}

void obj_short_51_candy::on_animation_end(int track, const std::string& animation) {
  if (track != 0) return;
  // A non-looping track already holds its last frame.
  if (animation.ends_with("_action_1")) {
    // The candy is made invisible, not destroyed, so the controller's reference to it stays
    // usable.
    image_alpha = 0;
    obj_short_51_contr* c = contr.get();
    // The count rose at the tap, so after quick taps an earlier candy's animation may be the one
    // that finds it complete. The event is sent only while finish_g is still 0.
    if (c && c->correct_answ_cnt >= kRightCandies && c->finish_g == 0)
      c->event_user(kUserGameOver);
  }
}

// ---- controller ----

void obj_short_51_contr::on_create() {
  open_short("colored_candies", kCandyWeight, 0);
  correct_answ_cnt = 0;
  intro_line = candy_intro_line();
  task_start = TaskStart::direct;
  task_hint_seconds = kCandyTaskHintSeconds;
  hint_repeat_seconds = kCandyHintRepeatSeconds;
  gauge_total = kRightCandies;
  stop_game_sounds_at_end = false;

  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  const FruitPlace fp = fruit_place(global.short_color_name);
  fruit_x = fw.g_x + fp.dx * s;
  fruit_y = fw.g_y + fp.dy * s;
  spr_bg = loadSprite("shorts/short_51/short_bg.png", "spr_short_51_bg");
  spr_fruit = loadSprite("shorts/short_51/food_" + global.short_color_name + ".png",
                         "spr_short_51_fruit", kOriginCentre, kOriginRight);

  forbidden_colors = {kGrey, kWhite, kLightBlueAlt, kLightBlue};
  make_colors_list(kCandyOtherColours, kCandyTargetCopies);

  bool skeleton_lost = false;
  for (int c = 0; c < kCandyCount; ++c) {
    // Cells run row by row. Cell 5 is column 2, row 1, so it lies at (-175 + 160, 40 + 70) = (-15,
    // 110) before scaling; cell 3 has shape 2 and drops from 110 to 115.
    const int column = c % 3, row = c / 3;
    const int shape = num_candies[static_cast<size_t>(c)];
    double cy = fw.g_y + (kGridTop + kCellHeight * row) * s;
    if (shape == 2) cy += kShapeTwoDrop * s;
    auto k = tc::create<obj_short_51_candy>(fw.g_x + (kGridLeft + kCellWidth * column) * s, cy,
                                            -1 - c);
    if (!k) continue;
    // On a restart the candies take taps at once; otherwise they wait for enable_play_objects.
    k->mt_enable = global.is_game_restart == 1 ? 1 : 0;
    k->contr = tc::ref_cast<obj_short_51_contr>(self());
    // A short list (too few colours to choose from) leaves the rest in the target colour.
    const int colour = static_cast<size_t>(c) < colors_list.size()
                           ? colors_list[static_cast<size_t>(c)]
                           : global.short_color;
    k->setup(c, shape, colour, skeleton_lost);
    // Once one cell has ended up without a skeleton sprite the flag stays set, and the remaining
    // cells go straight to the fallback.
    skeleton_lost = skeleton_lost || !is_skeleton_sprite(k->sprite_index);
    candies[static_cast<size_t>(c)] = k;
  }
  create_hand(s, 1, kCandyHandAngle);
  src_prog_bar(*this);
}

void obj_short_51_contr::enable_play_objects() {
  for (auto& r : candies)
    if (obj_short_51_candy* k = r.get(); k && k->done == 0) k->mt_enable = 1;
}

obj_short_51_candy* obj_short_51_contr::hint_candy() const {
  for (const auto& r : candies) {
    obj_short_51_candy* k = r.get();
    if (k && k->done == 0 && same_colour(k->col, global.short_color)) return k;
  }
  return nullptr;
}

void obj_short_51_contr::idle_hint() {
  if (obj_short_51_candy* k = hint_candy()) call_short_help_hand(hint_line(), k->x, k->y);
}

// Three right taps add koef in full; one wrong tap among them leaves two thirds of it. The sum is
// not clamped here, so wrong taps made first can take f_koef below its starting value.
void obj_short_51_contr::candy_tapped(bool right) {
  if (right) {
    ++correct_answ_cnt;
    f_koef += koef / 3;
    if (correct_answ_cnt >= kRightCandies) {
      // The last right candy is still playing its animation, so the others are switched off here
      // to keep late taps from changing the score.
      for (auto& r : candies)
        if (obj_short_51_candy* k = r.get()) k->mt_enable = 0;
      hide_help();
    }
  } else {
    f_koef -= koef / 3;
  }
  // Each tap sets the hint clock afresh, except the one that completes the count, after which no
  // hint is wanted.
  if (correct_answ_cnt < kRightCandies) arm_idle_hint(kCandyHintAfterTapSeconds);
}

void obj_short_51_contr::on_draw() {
  ShortController::on_draw();
  draw_backdrop(spr_bg);
  if (picture_exists(spr_fruit)) {
    const double s = global.g_scale;
    tc::renderer().draw_sprite(spr_fruit, 0, fruit_x, fruit_y, s, s);
  }
}

}  // namespace game
