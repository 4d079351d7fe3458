#pragma once
// A headless game for the three-choice picture games 10, 11 and 14: the short's room as the game builds it,
// the choice rectangles and hint points written out again from the games' own tables, and
// taps in room units.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "curriculum/short_rooms.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shorts/common/picture_choice_family.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {

struct Box {
  double l, t, r, b;
};
struct Spot {
  double dx, dy;
};

// One member's geometry, in offsets from its anchor (times g_scale).
struct MemberGeometry {
  int number;
  std::string name;
  Spot anchor;
  std::array<Box, 3> boxes;
  std::array<Spot, 3> hints;
  bool first_hint_unscaled;
};

inline const MemberGeometry& geometry_of(int n) {
  static const MemberGeometry g10{10, "color_planting", {-130, 200},
                                  {{{-45, -70, 75, 65}, {75, -80, 195, 55}, {195, -70, 315, 65}}},
                                  {{{10, 0}, {135, 0}, {255, 0}}}, true};
  static const MemberGeometry g11{11, "colored_lock", {-200, 185},
                                  {{{-80, -120, 80, 120}, {115, -120, 275, 120},
                                    {315, -120, 475, 120}}},
                                  {{{0, 0}, {195, 0}, {395, 0}}}, false};
  static const MemberGeometry g14{14, "colored_monster_feeding", {-180, 220},
                                  {{{-75, -120, 85, 20}, {105, -100, 265, 40},
                                    {280, -110, 440, 30}}},
                                  {{{0, -60}, {185, -40}, {360, -50}}}, false};
  return n == 10 ? g10 : n == 11 ? g11 : g14;
}

class OnePictureGame : public FrameworkGame {
 public:
  OnePictureGame() { add_short_rooms(world()); }

  // Enters short n with a target colour.
  void enter(int n, int colour, const std::string& colour_name) {
    global.short_color = colour;
    global.short_color_name = colour_name;
    number_ = n;
    start(rm_short(n));
  }
  void enter(int n) { enter(n, kBlue, "blue"); }

  ChoicePicture* picture() { return first<ChoicePicture>(); }
  ChoiceContr* contr() { return controller<ChoiceContr>(); }

  // Room point of an anchor offset, scaled as the games scale their offsets.
  double px(double dx) const {
    return framework_global().g_x + (geometry_of(number_).anchor.dx + dx) * global.g_scale;
  }
  double py(double dy) const {
    return framework_global().g_y + (geometry_of(number_).anchor.dy + dy) * global.g_scale;
  }
  void tap_offset(double dx, double dy) { tap(0, px(dx), py(dy)); }
  // Taps the middle of choice i (1..3).
  void tap_choice(int i) {
    const Box& b = geometry_of(number_).boxes[static_cast<size_t>(i - 1)];
    tap_offset((b.l + b.r) / 2, (b.t + b.b) / 2);
  }
  // The hint point of choice i in room units.
  std::pair<double, double> hint_point(int i) const {
    const MemberGeometry& m = geometry_of(number_);
    const Spot& h = m.hints[static_cast<size_t>(i - 1)];
    if (i == 1 && m.first_hint_unscaled)
      return {px(0) + h.dx, py(0) + h.dy};
    return {px(h.dx), py(h.dy)};
  }
  // The place (1..3) of the target colour among the choices.
  int target_place() {
    ChoicePicture* p = picture();
    for (int i = 1; i <= 3; ++i)
      if (p->colour_field(i) == global.short_color) return i;
    return 0;
  }
  int wrong_place() { return target_place() == 1 ? 2 : 1; }

  // Steps until the play begins: the picture takes touches.
  bool step_until_playable(int limit = 60 * 30) {
    return step_until([&] { return picture() && picture()->mt_enable == 1; }, limit);
  }
  // Steps until the game is over.
  bool step_until_finished(int limit = 60 * 10) {
    return step_until([&] { return contr() && contr()->finish_g == 1; }, limit);
  }
  const std::string& animation() { return animation_of(*picture()); }
  tc::Skeleton* skeleton() { return tc::skeleton_of(*picture()); }
  // Names of the voice lines asked for and still present.
  bool line_present(const std::string& name) {
    bool found = false;
    world().for_each<obj_fsnd>([&](obj_fsnd& f) { found = found || f.name == name; });
    return found;
  }

 private:
  int number_ = 10;
};

}  // namespace game::test
