/*
 * Feeds touches to obj_drag frame by frame and checks its position, its held state and how often
 * its handlers ran. Input takes effect at the next step, so a step stands between each touch and
 * what is expected of it. CountingDrag tallies moves and drops on top of the base behaviour, and
 * DragGame places one with a 100 x 100 picture at (287.5, 600).
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/motion/path.h"
#include "shell/drag.h"
#include "tests/shell/touch/touch_util.h"

namespace game::test {
namespace {

class CountingDrag : public obj_drag {
 public:
  int moves = 0;
  int drops = 0;
  void on_user(int n) override {
    obj_drag::on_user(n);
    if (n == kDragMoved) ++moves;
  }
  // A drop rule that puts the object back in play, as many games' do.
  void on_mt_global_release() override {
    // A release that arrives while nothing is held must neither count as a drop nor switch
    // mt_enable back on.
    if (md != 1) return;
    obj_drag::on_mt_global_release();
    ++drops;
    mt_enable = 1;
  }
};

struct DragGame : TouchGame {
  DragGame() {
    d = tc::create<CountingDrag>(287.5, 600, 0);
    d->sprite_index = box_picture(100, 100);
  }
  tc::Ref<CountingDrag> d;
};

TEST(DragBase, FollowsTheTouchWithItsGrabOffsetUntilReleased) {
  DragGame g;
  g.press(0, 297.5, 610);
  g.step();
  EXPECT_EQ(g.d->md, 1);
  // The offset is object minus touch, 287.5 - 297.5 = -10, and is added to later touches: 307.5 -
  // 10 = 297.5.
  EXPECT_DOUBLE_EQ(g.d->md_x, -10);
  EXPECT_DOUBLE_EQ(g.d->md_y, -10);
  g.move(0, 307.5, 650);
  g.step();
  EXPECT_DOUBLE_EQ(g.d->x, 297.5);
  EXPECT_DOUBLE_EQ(g.d->y, 640);
  EXPECT_GE(g.d->moves, 1);
  g.release(0, 307.5, 650);
  g.step();
  EXPECT_EQ(g.d->md, 0);
  g.move(0, 100, 400);
  g.step();
  EXPECT_DOUBLE_EQ(g.d->x, 297.5);
}

TEST(DragBase, DisabledWhileHeldItIsLetGoAtOnceAndNeverFollowsALaterTouch) {
  DragGame g;
  g.press(0, 297.5, 610);
  g.step();
  g.move(0, 307.5, 650);
  g.step();
  ASSERT_EQ(g.d->md, 1);
  // The game takes it out of play while the finger is still down.
  g.d->mt_enable = 0;
  g.move(0, 320, 660);
  g.step();
  EXPECT_EQ(g.d->md, 0);
  EXPECT_EQ(g.d->drops, 1) << "its drop rules ran as for a lift";
  // The drop handler has just set mt_enable to 1, so a 0 here means the game's choice is put back
  // after the drop rules ran.
  EXPECT_EQ(g.d->mt_enable, 0) << "it stays out of play until the game brings it back";
  EXPECT_EQ(g.d->mt_devId_p, -1);
  const double x = g.d->x, y = g.d->y;
  g.release(0, 320, 660);
  g.step();
  EXPECT_EQ(g.d->drops, 1) << "the finger's lift is not a second drop";

  // Back in play, a touch far away neither drags it nor reaches it.
  g.d->mt_enable = 1;
  g.press(0, 100, 350);
  g.step();
  g.move(0, 120, 380);
  g.step();
  EXPECT_EQ(g.d->md, 0);
  EXPECT_DOUBLE_EQ(g.d->x, x);
  EXPECT_DOUBLE_EQ(g.d->y, y);
  g.release(0, 120, 380);
  g.step();
}

TEST(DragBase, StaysInsideTheSceneSquare) {
  // 576 x 1024 window: g_scale 0.9, square 576 wide from -0.5 to 575.5, y 280 to 856.
  struct Case {
    const char* what;
    double to_x, to_y;
    double want_x, want_y;
    int moves;  // the follow, plus one per push
  };
  // The limits are the square's edges less half the picture: y from 280 + 50 = 330 to 856 - 50 =
  // 806, x from 49.5 to 525.5.
  const Case cases[] = {
      {"pulled above the top edge", 287.5, 100, 287.5, 330, 2},
      {"pulled below the bottom edge", 287.5, 1000, 287.5, 806, 2},
      {"pulled past the left edge", -200, 600, 49.5, 600, 2},
      {"pulled past the right edge", 900, 600, 525.5, 600, 2},
      {"into a corner: both axes push", -200, 100, 49.5, 330, 3},
      {"inside: no push", 300, 500, 300, 500, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DragGame g;
    ASSERT_DOUBLE_EQ(global.g_scale, 0.9);
    g.press(0, 287.5, 600);
    g.step();
    g.d->moves = 0;
    g.move(0, c.to_x, c.to_y);
    g.step();
    EXPECT_NEAR(g.d->x, c.want_x, 1e-9);
    EXPECT_NEAR(g.d->y, c.want_y, 1e-9);
    EXPECT_EQ(g.d->moves, c.moves);
  }
}

TEST(DragBase, ReleasedFarFromHomeGlidesBackNearerIsPutBackOrLeft) {
  struct Case {
    const char* what;
    double from_x;
    bool snap_near;
    bool glides;
    double x_after;  // at once, before any glide
  };
  const Case cases[] = {
      {"beyond the snap distance", 320, true, true, 320},
      {"just beyond it", 310.5, true, true, 310.5},
      {"at the snap distance", 310, true, false, 300},
      {"near, put back", 305, true, false, 300},
      {"near, left where it is", 305, false, false, 305},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DragGame g;
    g.d->x = c.from_x;
    g.d->y = 600;
    // The distance must exceed 10 to glide: 310.5 starts a path, while 310 is exactly 10 away and
    // jumps home. Within 10 the last argument decides between jumping and staying.
    EXPECT_EQ(g.d->send_home_or_snap(300, 600, 10, c.snap_near), c.glides);
    EXPECT_DOUBLE_EQ(g.d->x, c.x_after);
    EXPECT_EQ(tc::path_active(*g.d), c.glides);
    if (!c.glides) continue;
    // Straight home at 35 units a frame, not scaled.
    g.step();
    // The last step stops at home instead of overshooting: 320 - 35 = 285 is held at 300.
    EXPECT_NEAR(g.d->x, std::max(300.0, c.from_x - obj_drag::kReturnSpeed), 1e-9);
    ASSERT_TRUE(g.step_until([&] { return !tc::path_active(*g.d); }, 5));
    EXPECT_DOUBLE_EQ(g.d->x, 300);
    EXPECT_DOUBLE_EQ(g.d->y, 600);
  }
}

TEST(DragBase, AltLogsTheOffsetOnDesktopOnly) {
  for (int os : {0, 4}) {
    SCOPED_TRACE(os);
    ShellOptions o;
    o.os_type = os;
    TouchGame g(o);
    auto d = tc::create<obj_drag>(297.5, 600, 0);
    d->sprite_index = box_picture(100, 100);
    g.press(0, 297.5, 600);
    g.step();
    // Capturing starts after the grab, so only lines logged from the Alt press on are counted. X
    // is 297.5 - 287.5 = 10 and Y is 600 - 568 = 32, not divided by the scale.
    tc::LogCapture cap;
    g.key_down(tc::kKeyAlt);
    g.step();
    // g_y is 280 + 320 x 0.9 = 568.
    EXPECT_EQ(cap.count("X 10"), os == 0 ? 1 : 0);
    EXPECT_EQ(cap.count("Y 32"), os == 0 ? 1 : 0);
    EXPECT_EQ(cap.count("SCALE 1"), os == 0 ? 1 : 0);
  }
}

}  // namespace
}  // namespace game::test
