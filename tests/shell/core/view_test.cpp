// The visible-area fit and fix_pos.
#include <gtest/gtest.h>

#include "game/globals.h"
#include "platform/runtime/log.h"
#include "platform/runtime/real.h"
#include "shell/view.h"
#include "tests/shell/shell_fixture.h"

namespace game {
namespace {

using test::ShellGame;

// A window size in pixels and the fit expected from it: the visible area and its origin in room
// units, and the scale for the interface.
struct FitCase {
  int w, h;  // window pixels
  double game_width, game_height, view_x, view_y, g_scale;
};

// The area grows from 575 x 1024 along one side and stays centred on it. For 900 x 1600 the width
// is 1024 * 9 / 16 = 576, view_x is (575 - 576) / 2 = -0.5 and the scale 576 / 640 = 0.9. For 300
// x 800 the height would be 1533, so the limit of 1440 applies and view_y is (1024 - 1440) / 2 =
// -208.
TEST(SetupView, WorkedExamples) {
  // About 1245.8, below the limit of 1440, so this phone shows its full height without bars.
  const double tall_phone_h = 575.0 * 19.5 / 9;
  const FitCase cases[] = {
      {900, 1600, 576, 1024, -0.5, 0, 0.9},                     // 9:16
      {1000, 1600, 640, 1024, -32.5, 0, 1.0},                   // 10:16
      {768, 1024, 768, 1024, -96.5, 0, 1.05},                   // 3:4, capped
      {300, 800, 575, 1440, 0, -208, 0.8984375},                // 3:8, taller than the limit
      {1600, 900, 800, 1024, -112.5, 0, 1.05},                  // 16:9
      {575, 1024, 575, 1024, 0, 0, 0.8984375},                  // the reference itself
      {900, 1950, 575, tall_phone_h, 0, (1024 - tall_phone_h) / 2, 0.8984375},  // 9:19.5
      {672, 1024, 672, 1024, -48.5, 0, 1.05},                   // first width at the cap
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ShellGame g({.window_w = c.w, .window_h = c.h});
    setup_view();
    EXPECT_TRUE(tc::approx_eq(global.game_width, c.game_width)) << global.game_width;
    EXPECT_TRUE(tc::approx_eq(global.game_height, c.game_height)) << global.game_height;
    EXPECT_TRUE(tc::approx_eq(global.view_x, c.view_x)) << global.view_x;
    EXPECT_TRUE(tc::approx_eq(global.view_y, c.view_y)) << global.view_y;
    EXPECT_TRUE(tc::approx_eq(global.g_scale, c.g_scale)) << global.g_scale;
    EXPECT_TRUE(tc::approx_eq(global.view_x_end, global.view_x + global.game_width));
    EXPECT_TRUE(tc::approx_eq(global.view_y_end, global.view_y + global.game_height));
    // The invariants every fit keeps.
    EXPECT_TRUE(tc::approx_eq(global.game_width, 575) || tc::approx_eq(global.game_height, 1024));
    // The same ratio on screen and in the room means that nothing is stretched, also where a limit
    // leaves bars.
    EXPECT_TRUE(tc::approx_eq(global.display_w / global.display_h,
                              global.game_width / global.game_height));
    // Content 640 units wide must still fit after scaling. Up to a width of 672 it fills the area
    // exactly; beyond that the cap of 1.05 leaves room at the sides.
    EXPECT_LE(640 * global.g_scale, global.game_width + 1e-9);
    EXPECT_LE(global.display_w, c.w + 1e-9);
    EXPECT_LE(global.display_h, c.h + 1e-9);
  }
}

// At a limit the picture stops growing and the rest of the window stays empty: 2000 x 1024 uses
// 800 columns, and 575 x 3000 uses 1440 rows.
TEST(SetupView, ViewportFillsOneSideAndLeavesBarsOutsideTheClamp) {
  {
    ShellGame g({.window_w = 2000, .window_h = 1024});  // wider than 800:1024
    setup_view();
    EXPECT_TRUE(tc::approx_eq(global.display_w, 800));
    EXPECT_TRUE(tc::approx_eq(global.display_h, 1024));
    EXPECT_EQ(g.renderer().view().port_width, 800);
    EXPECT_TRUE(tc::approx_eq(g.renderer().view().x, -112.5));
    EXPECT_TRUE(tc::approx_eq(g.renderer().view().width, 800));
  }
  {
    ShellGame g({.window_w = 575, .window_h = 3000});  // taller than 575:1440
    setup_view();
    EXPECT_TRUE(tc::approx_eq(global.display_w, 575));
    EXPECT_TRUE(tc::approx_eq(global.display_h, 1440));
    EXPECT_EQ(g.renderer().view().port_height, 1440);
  }
}

// The scale is width / 640 with a cap of 1.05, and 672 / 640 is exactly 1.05. At 700 the quotient
// would be about 1.09 and is cut.
TEST(SetupView, ScaleIsOneAt640AndCappedFrom672To800) {
  for (double width : {640.0, 672.0, 700.0, 800.0}) {
    auto f = fit_view(width, 1024);
    ASSERT_TRUE(f);
    EXPECT_TRUE(tc::approx_eq(f->g_scale, width == 640 ? 1.0 : 1.05)) << width;
  }
}

TEST(SetupView, WindowWithoutSizeChangesOnlyTheLimits) {
  ShellGame g({.window_w = 768, .window_h = 1024});
  setup_view();
  const double before_w = global.game_width, before_scale = global.g_scale;
  // Cleared so that the 800 found at the end must have been written by the failing call: the
  // limits are set before the window size is examined.
  global.max_width = 0;
  g.set_window(0, 1024);
  tc::LogCapture log;
  setup_view();
  // A window without size gives one log line and leaves the last good fit in place, since the
  // ratio cannot be formed from a zero side.
  EXPECT_EQ(log.count("Did'ko! window_w=0 window_h=1024"), 1);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(global.game_width, before_w);
  EXPECT_EQ(global.g_scale, before_scale);
  EXPECT_EQ(global.max_width, 800);
}

TEST(FixPos, KeepsAnElementAtItsPlaceFromTheLeftEdge) {
  for (int w : {575, 640, 768, 800}) {
    ShellGame g({.window_w = w, .window_h = 1024});
    g.add_room("rm_test", 1, [] { setup_view(); });
    g.start(1);
    // Created at half the visible width, measured from the visible area's left edge.
    auto inst = tc::create<tc::Instance>(global.game_width / 2, 100, 0);
    // The element moves by view_x. At 768 it goes from 384 to 384 - 96.5 = 287.5, at 800 from 400
    // to 400 - 112.5 = 287.5, and at 575 view_x is 0 and it stays put.
    fix_pos(*inst);
    EXPECT_TRUE(tc::approx_eq(inst->x, 287.5)) << w << " " << inst->x;
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The button sets g_scale by its own rule and not by the fit's. At 768 x 1024 the fit had left
// 1.05, yet the room is entered again with 1.0.
TEST(RestartButton, RestartsTheRoomAndSetsItsOwnScale) {
  struct Case {
    int w, h;
    double scale;
  };
  // 575 x 1440 is 865 taller than wide: uncapped width / 640; 800 x 1024 is not: 1.
  const Case cases[] = {{300, 800, 575.0 / 640}, {1600, 900, 1.0}, {768, 1024, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    test::ShellGame g({.window_w = c.w, .window_h = c.h});
    int entered = 0;
    double scale_at_entry = 0;
    g.add_room("rm_test", 1, [&] {
      // Read before setup_view runs, because the fit overwrites the value the button left. The
      // second entry replaces what the first one recorded.
      scale_at_entry = global.g_scale;
      ++entered;
      setup_view();
    });
    g.start(1);
    auto btn = tc::create<obj_btn_restart>(100, 100, -1);
    EXPECT_TRUE(tc::approx_eq(btn->image_xscale, 0.6));
    EXPECT_EQ(btn->btn_auto_align, 0);
    btn->event_user(kBtnAction);
    g.step();
    // Once for the start and once for the restart, so the action re-entered the same room exactly
    // once.
    EXPECT_EQ(entered, 2);
    EXPECT_TRUE(tc::approx_eq(scale_at_entry, c.scale)) << scale_at_entry;
  }
}

}  // namespace
}  // namespace game
