// Straight point paths on instances: speed per point, arrival, notices and bad paths.
#include "platform/motion/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/runtime/real.h"
#include "tests/support/game_fixture.h"

namespace {
using namespace tc;

// Records the frame of each path-end notice and can start a queued path from inside the notice,
// the moment when the old path is just being finished.
class obj_test_walker : public Instance {
  TC_KIND(obj_test_walker, Instance)
 public:
  std::vector<uint64_t> ends;  // frames of path-end notices
  std::vector<Path> next;      // started from the notice, one per arrival
  void on_path_end() override {
    ends.push_back(world().frame());
    if (!next.empty()) {
      // The path is copied first because erase destroys the element that front() refers to.
      Path p = next.front();
      next.erase(next.begin());
      path_start(*this, p, 10, PathEnd::Stop, true);
    }
  }
};

class Paths : public ::testing::Test {
 protected:
  void SetUp() override {
    game.add_room("rm_test", 0);
    game.start(0);
  }
  // The factor is a percentage of the path's speed at each point: speed 15 with factor 40 moves 6
  // units a frame.
  Path two(double x1, double y1, double x2, double y2, double factor = 100) {
    Path p;
    p.add_point(x1, y1, factor);
    p.add_point(x2, y2, factor);
    return p;
  }
  test::TestGame game;
};

TEST_F(Paths, SpeedTimesPointFactorAndOneNoticeOnArrival) {
  struct Case {
    double speed, factor, per_frame;
  };
  for (const Case& c : {Case{15, 40, 6}, Case{80, 10, 8}, Case{35, 100, 35}}) {
    SCOPED_TRACE(c.speed);
    auto w = create<obj_test_walker>(0, 0);
    // The way is ten frames long plus one unit, so arrival falls in the eleventh step. At 6 a
    // frame that is 61 units: ten steps reach 160, and the last must stop at 161 instead of
    // running on to 166.
    path_start(*w, two(100, 100, 100 + 10 * c.per_frame + 1, 100, c.factor), c.speed, PathEnd::Stop,
               true);
    uint64_t start = game.world().frame();
    EXPECT_EQ(w->x, 100);  // an absolute path starts on its first point
    game.step();
    EXPECT_TRUE(approx_eq(w->x, 100 + c.per_frame));
    game.step(9);
    EXPECT_TRUE(w->ends.empty());
    game.step();  // the last unit of the way
    EXPECT_EQ(w->ends, std::vector<uint64_t>{start + 11});
    EXPECT_TRUE(approx_eq(w->x, 100 + 10 * c.per_frame + 1));
    EXPECT_FALSE(path_active(*w));
    // Further steps after the arrival must not repeat the notice.
    game.step(5);
    EXPECT_EQ(w->ends.size(), 1u);
    destroy(w);
  }
}

TEST_F(Paths, SpeedFactorBlendsAlongALeg) {
  auto w = create<obj_test_walker>(0, 0);
  Path p = two(0, 0, 100, 0, 100);
  p.points[1].speed = 0;  // slows to a stop at the far end, so only the factor decides
  path_start(*w, p, 10, PathEnd::Stop, true);
  game.step();
  EXPECT_TRUE(approx_eq(w->x, 10));  // full speed at the start
  game.step();
  // The factor is taken where the step begins: at x 10 it has fallen from 100 to 90, so the second
  // step covers 9 units, from 10 to 19.
  EXPECT_TRUE(approx_eq(w->x, 19));  // 90 % at x 10
}

TEST_F(Paths, RelativePathsStartWhereTheInstanceStands) {
  auto w = create<obj_test_walker>(500, 300);
  // With false as the last argument the points are offsets from where the walker stands, so the
  // end lies at y 300 - 30 = 270, three steps away.
  path_start(*w, two(0, 0, 0, -30), 10, PathEnd::Stop, false);
  EXPECT_EQ(w->x, 500);
  EXPECT_EQ(w->y, 300);
  game.step(3);
  EXPECT_TRUE(approx_eq(w->y, 270));
  EXPECT_EQ(w->ends.size(), 1u);
}

TEST_F(Paths, PathsWithoutLengthEndAtTheNextMotionStep) {
  struct Case {
    const char* what;
    std::vector<PathPoint> points;
    int lines;
    double x;
  };
  // Two points in one place make a valid path and log nothing, while one point or none logs a
  // line. Without points there is nowhere to go, and the walker keeps its own x of 7.
  for (const Case& c : {Case{"two points in one place", {{40, 50}, {40, 50}}, 0, 40},
                        Case{"one point", {{40, 50}}, 1, 40}, Case{"no points", {}, 1, 7}}) {
    SCOPED_TRACE(c.what);
    auto w = create<obj_test_walker>(7, 8);
    LogCapture cap;
    Path p;
    p.points = c.points;
    // Restart is the hardest end to give here: a path without length that really restarted would
    // send a notice in every step.
    path_start(*w, p, 6, PathEnd::Restart, true);
    EXPECT_TRUE(w->ends.empty());  // never from inside the caller's own event
    game.step();
    EXPECT_EQ(w->ends.size(), 1u);
    EXPECT_EQ(w->x, c.x);
    game.step(3);
    EXPECT_EQ(w->ends.size(), 1u);  // it is over, whatever end it was given
    EXPECT_EQ(cap.lines().size(), static_cast<size_t>(c.lines));
    destroy(w);
  }
}

TEST_F(Paths, StoppingLeavesTheInstanceWhereItIsWithoutANotice) {
  auto w = create<obj_test_walker>(0, 0);
  path_start(*w, two(0, 0, 100, 0), 10, PathEnd::Stop, true);
  game.step(3);
  // Ending a path by hand is not an arrival, so on_path_end stays silent and the walker rests at
  // 30 after three steps of 10.
  path_end(*w);
  game.step(20);
  EXPECT_TRUE(approx_eq(w->x, 30));
  EXPECT_TRUE(w->ends.empty());
}

TEST_F(Paths, EndsThatGoOn) {
  auto w = create<obj_test_walker>(0, 0);
  path_start(*w, two(0, 0, 20, 0), 10, PathEnd::Restart, true);
  // The way of 20 units takes two steps, so four steps bring two arrivals. The walker is back at 0
  // in the same step as the second one.
  game.step(4);
  EXPECT_EQ(w->ends.size(), 2u);
  EXPECT_TRUE(path_active(*w));
  EXPECT_TRUE(approx_eq(w->x, 0));

  auto r = create<obj_test_walker>(0, 0);
  path_start(*r, two(0, 0, 20, 0), 10, PathEnd::Reverse, true);
  // Two steps lead out to 20 and the third leads back to 10. Only the arrival at the far end has
  // sent a notice.
  game.step(3);
  EXPECT_TRUE(approx_eq(r->x, 10));  // there and on its way back
  EXPECT_EQ(r->ends.size(), 1u);

  auto b = create<obj_test_walker>(0, 0);
  path_start(*b, two(0, 0, 20, 0), -10, PathEnd::Stop, true);  // runs from the end
  EXPECT_EQ(b->x, 20);
  game.step(2);
  EXPECT_TRUE(approx_eq(b->x, 0));
  EXPECT_EQ(b->ends.size(), 1u);
}

TEST_F(Paths, ANoticeMayStartTheNextPathAndDestroyedWalkersAreForgotten) {
  auto w = create<obj_test_walker>(0, 0);
  w->next.push_back(two(0, 0, 0, 20));
  path_start(*w, two(0, 0, 10, 0), 10, PathEnd::Stop, true);
  game.step();
  EXPECT_EQ(w->ends.size(), 1u);
  // The path started from the notice needs two whole steps for its 20 units, so it begins to move
  // in the step after the one that ended the first.
  game.step(2);
  EXPECT_EQ(w->ends.size(), 2u);
  EXPECT_TRUE(approx_eq(w->y, 20));

  auto gone = create<obj_test_walker>(0, 0);
  path_start(*gone, two(0, 0, 10, 0), 10, PathEnd::Stop, true);
  destroy(gone);
  game.step(2);  // nothing to tell, nothing to crash on
}

TEST(PathGeometry, PointsAlongAClosedPath) {
  Path p;
  p.closed = true;
  p.add_point(0, 0);
  p.add_point(10, 0);
  p.add_point(10, 10);
  EXPECT_TRUE(approx_eq(p.length(), 20 + std::sqrt(200.0)));
  // at() takes a fraction of the whole length, not a distance. The closing leg back to (0, 0) is
  // part of that length, so fraction 1 lands on the first point again.
  PathPoint mid = p.at(10 / p.length());
  EXPECT_TRUE(approx_eq(mid.x, 10));
  EXPECT_TRUE(approx_eq(mid.y, 0));
  PathPoint end = p.at(1);
  EXPECT_TRUE(approx_eq(end.x, 0));
  EXPECT_TRUE(approx_eq(end.y, 0));
}

}  // namespace
