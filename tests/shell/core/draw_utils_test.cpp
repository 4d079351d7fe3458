// The script library's geometry and number helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/runtime/real.h"
#include "shell/draw_utils.h"
#include "tests/shell/shell_fixture.h"

namespace game {
namespace {

// Compares with a tolerance, since sums of steps such as 0.06 are not exact in binary.
bool near(const Pt& a, const Pt& b) { return tc::approx_eq(a.x, b.x) && tc::approx_eq(a.y, b.y); }

// Each step moves the point by the current speed, taking vy away from y, and only then changes the
// speed. vx grows by 0.06 and vy by the fifth argument: y goes 500 - 10 = 490, 490 - 11 = 479, 479
// - 12 = 467. Without a sixth argument the list has 11 points.
TEST(Trajectory, StepsMoveThenSpeedUpAndFall) {
  auto pts = trajectory(100, 500, 2, 10, 1);
  ASSERT_EQ(pts.size(), 11u);
  EXPECT_TRUE(near(pts[0], {102, 490}));
  EXPECT_TRUE(near(pts[1], {104.06, 479}));  // vx 2.06 after one step; vy 11
  EXPECT_TRUE(near(pts[2], {106.18, 467}));
  auto left = trajectory(0, 0, -1, 0, 0, 3);
  EXPECT_TRUE(near(left[2], {-3.18, 0}));    // a leftward throw speeds up leftwards
  // A zero horizontal speed gets no 0.06 step, so a straight throw must not drift sideways.
  for (const Pt& p : trajectory(50, 50, 0, 3, 0.5, 5)) EXPECT_EQ(p.x, 50);
  EXPECT_EQ(trajectory(0, 0, 1, 1, 1, 4).size(), 4u);
}

// Angle 0 is the middle of the top edge and angles run clockwise with y growing downwards, so 90
// is the middle of the right edge and 45 is the top right corner.
TEST(PointOnSquare, EdgesByAngle) {
  struct Case {
    double angle;
    double x, y;
  };
  const Case cases[] = {{0, 0.5, 0},   {45, 1, 0},  {90, 1, 0.5},  {180, 0.5, 1},
                        {270, 0, 0.5}, {360, 0.5, 0}, {-45, 0, 0}, {135, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_TRUE(tc::approx_eq(point_on_square_x(c.angle), c.x)) << c.angle;
    EXPECT_TRUE(tc::approx_eq(point_on_square_y(c.angle), c.y)) << c.angle;
  }
  // A third argument of 1 measures from the square's centre: for side 10 the point at 90 degrees
  // is (5, 0) instead of (10, 5).
  EXPECT_TRUE(tc::approx_eq(point_on_square_x(90, 10, 1), 5));
  EXPECT_TRUE(tc::approx_eq(point_on_square_y(90, 10, 1), 0));
  EXPECT_TRUE(tc::approx_eq(point_on_square_y(180, 10), 10));
}

// A partial sweep has a start point, an end point and the centre, plus one point for each corner
// strictly passed. So 45 still gives 3 and 46 gives 4. A full turn gives just the four corners.
TEST(RadialSquare, PointCountsBySweepAndUntouchedTail) {
  struct Case {
    double angle;
    size_t written;
  };
  const Case cases[] = {{0, 0},   {-5, 0},  {10, 3},  {45, 3},  {46, 4},  {135, 4},
                        {136, 5}, {225, 5}, {226, 6}, {315, 6}, {316, 7}, {360, 4}};
  const Pt marker{-99, -99};
  for (const Case& c : cases) {
    std::vector<Pt> list(8, marker);
    get_radial_square_points(list, c.angle, 10, 20, 4);
    size_t kept = 0;
    for (const Pt& p : list) kept += p == marker;
    EXPECT_EQ(8 - kept, c.written) << c.angle;
    // A list longer than the result keeps its old tail, so its size does not tell how many points
    // were written.
    for (size_t i = c.written; i < list.size(); ++i) EXPECT_EQ(list[i], marker) << c.angle;
  }
  std::vector<Pt> list;
  get_radial_square_points(list, 30, 0, 0, 2, 1);  // centred on (0, 0)
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(near(list[0], {0, -1}));   // top middle
  EXPECT_TRUE(near(list[2], {0, 0}));    // centre
  std::vector<Pt> whole;
  // An angle above 360 counts as a full turn.
  get_radial_square_points(whole, 400, 0, 0, 2);
  EXPECT_TRUE(near(whole[3], {2, 2}));
}

TEST(FixDy, SpringsAtBothEnds) {
  // With no pull, an item sits at 100 + dy + index * 50, so item 2 is at 200.
  ScrollOwner o{100, 0, 50, -300};
  EXPECT_EQ(fix_dy(o, 2, 10), 200);
  o.dy = 30;  // pulled past the top
  // The spring fades with distance from the pulled end: the first item shifts by 17, the third by
  // 1 and the fourth not at all.
  EXPECT_TRUE(tc::approx_eq(fix_dy(o, 0, 10), 130 - 10 * 1.7));
  EXPECT_TRUE(tc::approx_eq(fix_dy(o, 2, 10), 230 - 10 * 0.1));
  EXPECT_EQ(fix_dy(o, 3, 10), 280);
  o.dy = -330;  // pulled past the end
  // The same spring mirrored: -330 lies 30 beyond the -300 limit, and the last item sits at 220 +
  // 17 = 237.
  EXPECT_TRUE(tc::approx_eq(fix_dy(o, 9, 10), 100 - 330 + 450 + 10 * 1.7));
  EXPECT_TRUE(tc::approx_eq(fix_dy(o, 7, 10), 100 - 330 + 350 + 10 * 0.1));
  EXPECT_EQ(fix_dy(o, 6, 10), 100 - 330 + 300);
  EXPECT_EQ(fix_dy(o, 2, 3), 100 - 330 + 100);  // three items or fewer have no end spring
}

TEST(Numbers, WrapLecfAndColours) {
  EXPECT_EQ(wrap(-1, 5), 5);
  EXPECT_EQ(wrap(6, 5), 0);
  EXPECT_EQ(wrap(3, 5), 3);
  // Both ends belong to the range, so 0 to 5 has a period of 6 and 13 becomes 13 - 12 = 1.
  EXPECT_EQ(wrap(13, 5), 1);
  // The third argument's place between the first two, held to the range 0 to 1.
  EXPECT_EQ(lecf(2, 4, 2), 0);
  EXPECT_EQ(lecf(2, 4, 4), 1);
  EXPECT_EQ(lecf(2, 4, 3), 0.5);
  EXPECT_EQ(lecf(2, 4, -1), 0);
  EXPECT_EQ(lecf(2, 4, 9), 1);
  auto c = norm_rgb_col(0x0080FF);  // red 255, green 128, blue 0
  EXPECT_TRUE(tc::approx_eq(c[0], 1));
  EXPECT_TRUE(tc::approx_eq(c[1], 128 / 255.0));
  EXPECT_EQ(c[2], 0);
}

TEST(SafeReal, ReadsTolerantly) {
  struct Case {
    nlohmann::json in;
    double out;
  };
  // Doubled dots and dashes collapse, spaces and stray letters drop out, and a proper exponent
  // still counts. Text that is no number even then, such as "4.5.6" or "5-", gives 0.
  const Case cases[] = {
      {nullptr, 0},     {"", 0},      {"abc", 0},       {"1..2", 1.2},   {"-5", -5},
      {"1 2 3", 123},   {"x1.5y", 1.5}, {"e5", 5},      {"2e3", 2000},   {"--3", -3},
      {"+7", 7},        {3.25, 3.25},   {true, 1},      {"5-", 0},       {"4.5.6", 0},
  };
  for (const Case& c : cases) EXPECT_TRUE(tc::approx_eq(safe_real(c.in), c.out)) << c.in.dump();
}

TEST(DrawTextOutline, FourOutlineCopiesThenTheText) {
  test::ShellGame g;
  g.renderer().set_recording(true);
  g.renderer().clear_calls();
  draw_text_outline_t(50, 60, "x:1#y:2", 0xFFFFFF, 0x000000, 0.6, 0);
  int black = 0, white = 0;
  for (const tc::DrawCall& c : g.renderer().calls()) {
    if (c.op == "clear") continue;
    (c.colour == 0 ? black : white) += 1;
  }
  // The ratio holds however many draw calls the text takes. The next check keeps 0 == 4 * 0 from
  // passing.
  EXPECT_EQ(black, 4 * white);
  EXPECT_GT(white, 0);
  EXPECT_EQ(drawing_colour(), 0xFFFFFF);
}

}  // namespace
}  // namespace game
