/*
 * Checks the cycle the shell's buttons share: a press clicks at once, dips the picture for nine
 * frames while other buttons are locked, and then sends kBtnAction as a user event. Two small
 * button classes count that action, and BtnGame creates the plain ones and searches the played
 * sounds. Touches take effect when the world steps, so the tests count frames from the step that
 * sees the press. The last test enters a room instead, because buttons are moved to their corners
 * at room start.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/runtime/real.h"
#include "shell/buttons.h"
#include "tests/shell/touch/touch_util.h"

namespace game::test {
namespace {

class CountingBtn : public obj_btn {
 public:
  int actions = 0;
  uint64_t action_frame = 0;
  void on_user(int n) override {
    // Other user events stop here and are not passed on to obj_btn.
    if (n != kBtnAction) return;
    ++actions;
    action_frame = tc::world().frame();
  }
};

// An answer button of the shorts, as the button base knows it: by what it says of itself.
class obj_test_answer_btn : public obj_btn {
  TC_KIND(obj_test_answer_btn, obj_btn)

 public:
  int actions = 0;
  void on_user(int n) override {
    if (n == kBtnAction) ++actions;
  }
  // Exempts the button from the lock during another button's dip. It does not exempt it from the
  // general unlocking afterwards.
  bool is_answer_button() const override { return true; }
};


struct BtnGame : TouchGame {
  explicit BtnGame(ShellOptions o = {}) : TouchGame(o) {}
  tc::Ref<CountingBtn> button(double x, double y, int depth = -1) {
    auto b = tc::create<CountingBtn>(x, y, depth);
    b->sprite_index = box_picture(80, 80);
    return b;
  }
  // Searches everything played since the list was last cleared, so a test clears it before the
  // touch it wants to judge.
  bool clicked() {
    const auto& p = tc::audio().played();
    return std::find(p.begin(), p.end(), "snd_click") != p.end();
  }
};

// The factor drops to 0.95 by the fourth frame and climbs by 0.01 a frame to 1.00 in the ninth,
// when the action fires and the button is free again.
TEST(ButtonBase, PressClicksAtOnceDipsAndActsInTheNinthFrame) {
  BtnGame g;
  auto b = g.button(100, 100);
  // A scale other than 1 shows that the dip multiplies the button's own scale: the lowest point is
  // 2 * 0.95 = 1.9, not 0.95.
  b->image_xscale = b->image_yscale = 2;
  tc::audio().clear_played();
  g.press(0, 100, 100);
  g.step();
  const uint64_t pressed = g.world().frame();
  EXPECT_TRUE(g.clicked());
  EXPECT_EQ(b->btn_frozen, 1);
  // Scale factor per frame, counting the frame of the press as the first.
  const double want[9] = {0.98, 0.97, 0.96, 0.95, 0.96, 0.97, 0.98, 0.99, 1.00};
  for (int k = 0; k < 9; ++k) {
    if (k > 0) g.step();
    EXPECT_TRUE(tc::approx_eq(b->image_xscale, 2 * want[k])) << "step " << k + 1;
    EXPECT_TRUE(tc::approx_eq(b->image_yscale, 2 * want[k])) << "step " << k + 1;
    EXPECT_EQ(b->actions, k == 8 ? 1 : 0) << "step " << k + 1;
  }
  // The frame of the press counts as the first, so the ninth is eight frames later.
  EXPECT_EQ(b->action_frame, pressed + 8);
  EXPECT_EQ(b->btn_frozen, 0);
  EXPECT_EQ(b->btn_pos, 0);
  // Compared exactly: the end of the dip must give back the original scale with no rounding left
  // over.
  EXPECT_EQ(b->image_xscale, 2);
}

TEST(ButtonBase, ClickFollowsBtnSfx) {
  struct Case {
    int sfx;
    const char* sound;  // null: none
  };
  for (const Case& c : {Case{1, "snd_click"}, Case{2, "snd_click2"}, Case{0, nullptr}}) {
    SCOPED_TRACE(c.sfx);
    BtnGame g;
    auto b = g.button(100, 100);
    b->btn_sfx = c.sfx;
    tc::audio().clear_played();
    g.tap(0, 100, 100);
    const auto& p = tc::audio().played();
    // A button without a click must leave the list empty, so any other sound fails too.
    if (c.sound)
      EXPECT_EQ(std::count(p.begin(), p.end(), c.sound), 1);
    else
      EXPECT_TRUE(p.empty());
  }
}

// The sound setting silences the click and nothing else; the action still arrives eight steps
// after the tap.
TEST(ButtonBase, NoClickWithSoundOff) {
  BtnGame g;
  global.sound = 0;
  auto b = g.button(100, 100);
  tc::audio().clear_played();
  g.tap(0, 100, 100);
  EXPECT_FALSE(g.clicked());
  g.step(8);
  EXPECT_EQ(b->actions, 1);
}

TEST(ButtonBase, DipLocksOtherButtonsButNotAnswerButtons) {
  BtnGame g;
  auto a = g.button(100, 100);
  auto other = g.button(300, 100);
  auto answer = tc::create<obj_test_answer_btn>(300, 400, -1);
  answer->sprite_index = box_picture(80, 80);
  g.press(0, 100, 100);
  g.step();
  EXPECT_EQ(other->mt_enable, 0);
  EXPECT_EQ(answer->mt_enable, 1);
  g.release(0, 100, 100);
  // The touch on the locked button is dropped and not kept for later, which is why its count is
  // still 0 after the lock has ended.
  g.tap(1, 300, 100);  // locked: nothing
  g.tap(2, 300, 400);  // answer buttons still act
  g.step(8);
  EXPECT_EQ(a->actions, 1);
  EXPECT_EQ(other->actions, 0);
  EXPECT_EQ(answer->actions, 1);
  EXPECT_EQ(other->mt_enable, 1);
}

TEST(ButtonBase, PressDuringItsOwnDipIsIgnored) {
  BtnGame g;
  auto a = g.button(100, 100);
  g.tap(0, 100, 100);
  // Removes the first tap's click, so a click found below could come only from the second tap.
  tc::audio().clear_played();
  g.tap(0, 100, 100);
  EXPECT_FALSE(g.clicked());
  g.step(10);
  EXPECT_EQ(a->actions, 1);
}

// Unlocking does not remember who was disabled before the dip, so code that wants a button to stay
// off has to switch it off again after any other button was pressed.
TEST(ButtonBase, EndOfDipEnablesEvenButtonsTheGameHadDisabled) {
  BtnGame g;
  g.button(100, 100);
  auto off = g.button(300, 100);
  off->mt_enable = 0;
  g.tap(0, 100, 100);
  g.step(8);
  EXPECT_EQ(off->mt_enable, 1);
}

TEST(ButtonBase, DestroyingAnyButtonUnlocksEveryButton) {
  BtnGame g;
  g.button(100, 100);
  auto other = g.button(300, 100);
  auto third = g.button(300, 300);
  auto answer = tc::create<obj_test_answer_btn>(300, 400, -1);
  answer->mt_enable = 0;
  g.press(0, 100, 100);
  g.step();
  ASSERT_EQ(other->mt_enable, 0);
  // The destroyed button was not the one dipping, yet its removal lifts the lock at once, with no
  // step and while the first button is still in its dip. That keeps buttons from staying locked
  // when the one that locked them is gone.
  tc::destroy(third);
  EXPECT_EQ(other->mt_enable, 1);
  EXPECT_EQ(answer->mt_enable, 1);
}

TEST(ButtonBase, CornerButtonsFollowTheirCornerAtRoomStart) {
  // Each button is placed for the 575 x 1024 layout; the room start re-anchors it.
  struct Case {
    const char* what;
    int window_w, window_h;
    double x, y;  // placed
    int type;
    int align;
    double want_x, want_y;
  };
  // At 768 x 1024 the right edge is -96.5 + 768 = 671.5. A button placed at 515 is 60 from the 575
  // edge, so it moves to 611.5. At 575 x 1440 the bottom is -208 + 1440 = 1232, so 964, which is
  // 60 above 1024, becomes 1172. The panel type keeps its x even where the area is wider.
  const Case cases[] = {
      {"tablet: top-left stays top-left", 768, 1024, 60, 60, 0, 1, -96.5 + 60, 60},
      {"tablet: top-right follows the right edge", 768, 1024, 515, 60, 0, 1, 671.5 - 60, 60},
      {"tall phone: bottom-left follows the bottom", 575, 1440, 60, 964, 0, 1, 60, 1232 - 60},
      {"wide window, panel type: keeps x and y", 800, 960, 367.5, 964, 1, 1, 367.5, 964},
      {"tall phone, panel type: y follows the bottom", 575, 1440, 367.5, 964, 1, 1, 367.5,
       1172},
      {"no auto alignment: left alone", 768, 1024, 515, 60, 0, 0, 515, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShellOptions o;
    o.window_w = c.window_w;
    o.window_h = c.window_h;
    BtnGame g(o);
    // The fit comes first so that the room start has this window's edges to anchor to. The type
    // and alignment are also set here, before the room start reads them.
    g.add_room("rm_btn", 202, [c] {
      setup_view();
      auto b = tc::create<CountingBtn>(c.x, c.y, -1);
      b->btn_align_type = c.type;
      b->btn_auto_align = c.align;
    });
    g.world().goto_room(202);
    g.step();
    auto b = g.world().first<CountingBtn>();
    ASSERT_TRUE(b.exists());
    EXPECT_NEAR(b->x, c.want_x, 1e-6);
    EXPECT_NEAR(b->y, c.want_y, 1e-6);
  }
}

}  // namespace
}  // namespace game::test
