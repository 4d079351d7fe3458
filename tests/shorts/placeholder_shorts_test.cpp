// Shorts 7 and 12: empty scenes in the full framework, reached as the debug room reaches them.
#include <gtest/gtest.h>

#include "curriculum/short_rooms.h"
#include "shell/voice.h"
#include "shorts/short_12/short_12.h"
#include "shorts/short_7/short_7.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

// Drives two short rooms frame by frame in a simulated game and checks that tapping the scene
// scores and ends nothing, that short 12 alone brings the repeat button, and that leaving keeps
// the saved record. The constructor registers the rooms before a test body enters one through
// g.start. The pool stays frozen until step_until_open has returned true, so taps come after it.
// TEST_P bodies read the room number with GetParam; TEST_F bodies have no parameter and name their
// rooms themselves.
class PlaceholderShorts : public ::testing::TestWithParam<int> {
 protected:
  PlaceholderShorts() { add_short_rooms(g.world()); }
  FrameworkGame g;
};

TEST(ShortRooms, EveryBuiltShortHasItsRoomAndController) {
  FrameworkGame g;
  add_short_rooms(g.world());
  for (int n : {7, 12}) {
    const tc::Room* r = g.world().room(rm_short(n));
    ASSERT_NE(r, nullptr) << n;
    EXPECT_EQ(r->name, "rm_short_" + std::to_string(n));
  }
  // The addresses are compared, so the map must hold the very kind object of the controller; at()
  // throws if the number is not registered.
  EXPECT_EQ(short_controllers().at(7), &obj_short_7_contr::kind_info());
  EXPECT_EQ(short_controllers().at(12), &obj_short_12_contr::kind_info());
}

TEST_P(PlaceholderShorts, OpenOnAnEmptySceneWithNoBearNoLineAndNoReport) {
  const int n = GetParam();
  g.start(rm_short(n));
  ShortController* c = g.controller();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name, n == 7 ? "colored_ice_cream" : "color_rescue");
  EXPECT_DOUBLE_EQ(c->koef, 0.7);
  EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
  EXPECT_EQ(g.bear(), nullptr);
  EXPECT_EQ(g.pool()->mt_freeze, 1);
  ASSERT_TRUE(g.step_until_open());
  EXPECT_EQ(g.pool()->mt_freeze, 0);
  // The intro runs with an empty line: the task starts after one loop of the hand.
  g.step(200);
  ASSERT_NE(g.hand(), nullptr);
  EXPECT_FALSE(g.hand()->shown());
  for (int i = 0; i < 5; ++i) g.tap(0, 287, 600);
  // 1800 frames outlast the first two idle timers of short 12, 600 and then 840 frames, so both
  // run out before the checks.
  g.step(60 * 30);
  EXPECT_EQ(g.world().count(obj_fsnd::kind_info()), 0);
  EXPECT_EQ(c->finish_g, 0);
  EXPECT_EQ(c->first_press, 0);
  EXPECT_EQ(g.panel()->game_finish, 0);
  EXPECT_EQ(g.analytics_count("shorts", "{\"game_dumps\":{\"" + c->name + "\":\"enter\"}}"), 0);
}

INSTANTIATE_TEST_SUITE_P(Shorts, PlaceholderShorts, ::testing::Values(7, 12));

TEST_F(PlaceholderShorts, RepeatTaskButtonComesOnlyInShort12) {
  g.start(rm_short(7));
  for (int n : {7, 12}) {
    if (n == 12) {
      // The room change needs one step before the new room's objects can be looked up.
      g.world().goto_room(rm_short(n));
      g.step();
    }
    ASSERT_TRUE(g.step_until_open());
    g.step(300);
    auto* b = g.first<obj_shorts_repeat_task_btn>();
    ASSERT_NE(b, nullptr);
    if (n == 7) {
      EXPECT_FALSE(b->visible);
      EXPECT_EQ(b->mt_enable, 0);
      EXPECT_EQ(g.controller()->alarm[10], -1);
    } else {
      EXPECT_TRUE(b->visible);
      EXPECT_EQ(b->mt_enable, 1);
      EXPECT_DOUBLE_EQ(b->x, 505 - global.view_x);
    }
  }
}

TEST_F(PlaceholderShorts, Short12IdleTimerOnlyRearmsAndTheRepeatButtonFiresIt) {
  g.start(rm_short(12));
  ASSERT_TRUE(g.step_until_open());
  ShortController* c = g.controller();
  ASSERT_TRUE(g.step_until([&] { return c->alarm[10] > 0; }, 300));
  EXPECT_NEAR(c->alarm[10], 10 * 60, 1);
  // The count is read once before stepping, so the last of these frames is the one in which the
  // alarm fires and sets 840 again.
  g.step(c->alarm[10]);
  EXPECT_EQ(c->alarm[10], 14 * 60);
  EXPECT_FALSE(g.hand()->shown());

  // Run the timer down, then the button's action (after its nine-frame dip) fires it at once.
  g.step(14 * 60 - 100);
  auto* b = g.first<obj_shorts_repeat_task_btn>();
  g.tap_on(*b);
  g.step(9);
  EXPECT_EQ(g.analytics_count("shorts", "{\"repeat_button\":\"\"}"), 1);
  EXPECT_GT(c->alarm[10], 14 * 60 - 20) << "fired at once and re-armed";
  EXPECT_FALSE(g.hand()->shown());
}

TEST_F(PlaceholderShorts, BackLeavesForTheMenuWithoutSavingOrReporting) {
  global.shorts_map.colors[0].col_learn_prog = 0.5;
  // Puts a record on disk before the visit, so that the end of the test has something to read back
  // and compare.
  g.save_record();
  g.start(rm_short(7));
  ASSERT_TRUE(g.step_until_open());
  g.step(120);
  g.tap_on(*g.first<obj_short_btn_back>());
  ASSERT_TRUE(g.step_until_room(rm_menu, 30));
  std::optional<ShortsMap> saved = g.saved_record();
  ASSERT_TRUE(saved);
  EXPECT_DOUBLE_EQ(saved->colors[0].col_learn_prog, 0.5);
  EXPECT_EQ(saved->colors[0].col_reminder_cnt, global.shorts_map.colors[0].col_reminder_cnt);
  EXPECT_EQ(g.analytics_count("shorts", "{\"game_dumps\":{\"colored_ice_cream\":\"end\"}}"), 0);
}

}  // namespace
}  // namespace game::test
