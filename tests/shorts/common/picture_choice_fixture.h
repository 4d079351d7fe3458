#pragma once
// A headless game for the one-picture choice family: the short's room as the game builds it,
// taps in room units and the few questions every member's tests ask.
#include <string>

#include <gtest/gtest.h>

#include "curriculum/short_rooms.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shorts/common/picture_choice_family.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {

// Choice k's rectangle stands at these edges, in room units.
inline void expect_choice_rect(const ChoicePicture& p, int k, double left, double right, double top,
                               double bottom) {
  const tc::HitRect r = p.choice_rect(k);
  EXPECT_NEAR(r.left, left, 1e-9) << "choice " << k;
  EXPECT_NEAR(r.right, right, 1e-9) << "choice " << k;
  EXPECT_NEAR(r.top, top, 1e-9) << "choice " << k;
  EXPECT_NEAR(r.bottom, bottom, 1e-9) << "choice " << k;
}

class ChoiceGame : public FrameworkGame {
 public:
  // Every built short's room, or none (a test then adds the one it plays).
  explicit ChoiceGame(ShellOptions o = {}, bool short_rooms = true) : FrameworkGame(o) {
    if (short_rooms) add_short_rooms(world());
  }

  void enter(int n, int colour, const std::string& colour_name) {
    global.short_color = colour;
    global.short_color_name = colour_name;
    number_ = n;
    start(rm_short(n));
  }
  void enter(int n) { enter(n, kBlue, "blue"); }
  int number() const { return number_; }

  ChoicePicture* picture() { return first<ChoicePicture>(); }
  ChoiceContr* contr() { return controller<ChoiceContr>(); }

  // The middle of choice k's rectangle, in room units.
  std::pair<double, double> middle(int k) {
    const tc::HitRect r = picture()->choice_rect(k);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void tap_choice(int k, int device = 0) {
    const auto [px, py] = middle(k);
    tap(device, px, py);
  }
  // Where the target colour stands (1..n); 0 for nowhere.
  int target_place() {
    ChoicePicture* p = picture();
    for (int k = 1; k <= p->choice_count(); ++k)
      if (p->colour_field(k) == global.short_color) return k;
    return 0;
  }
  int wrong_place() { return target_place() == 1 ? 2 : 1; }

  bool step_until_playable(int limit = 60 * 30) {
    return step_until([&] { return picture() && picture()->mt_enable == 1; }, limit);
  }
  bool step_until_finished(int limit = 60 * 20) {
    return step_until([&] { return contr() && contr()->finish_g == 1; }, limit);
  }
  const std::string& animation() { return animation_of(*picture()); }
  tc::Skeleton* skeleton() { return tc::skeleton_of(*picture()); }
  bool line_present(const std::string& name) {
    bool found = false;
    world().for_each<obj_fsnd>([&](obj_fsnd& f) { found = found || f.name == name; });
    return found;
  }
  bool sound_playing(const std::string& name) {
    tc::SoundAsset a = audio().find(name);
    return a && audio().is_playing(a);
  }

 private:
  int number_ = 36;
};

}  // namespace game::test
