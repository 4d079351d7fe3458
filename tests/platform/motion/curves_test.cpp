// Easing shapes and curve assets.
#include "platform/motion/curves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/runtime/log.h"
#include "platform/runtime/real.h"

namespace {
using namespace tc;

TEST(Easing, EveryShapeRunsFromZeroToOneAndClampsOutside) {
  // The loop walks the enum's values from 0 up to InOutBounce, so the values must stay without
  // gaps, and a shape added after InOutBounce would go untested unless this bound moves.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(i);
    EXPECT_TRUE(approx_eq(ease(e, 0), 0));
    EXPECT_TRUE(approx_eq(ease(e, 1), 1));
    EXPECT_EQ(ease(e, -3), 0);
    EXPECT_EQ(ease(e, 7), 1);
    // NaN has to end as 0, or one bad time would spread through whatever is computed from the
    // result.
    EXPECT_EQ(ease(e, std::nan("")), 0);
  }
}

TEST(Easing, KnownValuesAndNames) {
  struct Case {
    const char* name;
    double t, want;
  };
  // Two of the expected values by hand: out_quad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and out_bounce
  // first reaches 1 at 1 / 2.75, before its bounces.
  for (const Case& c :
       {Case{"linear", 0.3, 0.3}, Case{"in_quad", 0.5, 0.25}, Case{"out_quad", 0.5, 0.75},
        Case{"in_out_cubic", 0.5, 0.5}, Case{"in_out_sine", 0.25, (1 - std::cos(M_PI / 4)) / 2},
        Case{"out_bounce", 1 / 2.75, 1}}) {
    Ease e;
    ASSERT_TRUE(ease_from_name(c.name, e)) << c.name;
    EXPECT_TRUE(approx_eq(ease(e, c.t), c.want)) << c.name << " " << ease(e, c.t);
  }
  Ease e;
  EXPECT_FALSE(ease_from_name("wobbly", e));
  // The back shapes overshoot: that is their point.
  EXPECT_LT(ease(Ease::InBack, 0.2), 0);
  EXPECT_GT(ease(Ease::OutBack, 0.8), 1);
}

TEST(Curves, ChannelsEvaluateBetweenPointsAndHoldOutsideZeroToOne) {
  AnimCurve c("pull");
  int h =
      c.add_channel("x", CurveKind::Linear, {{1, 10}, {0, 0}, {0.5, 4}});  // unsorted on purpose
  int v = c.add_channel("y", CurveKind::Step, {{0, 1}, {0.5, 2}, {1, 3}});
  int s = c.add_channel("s", CurveKind::Smooth, {{0, 0}, {0.5, 1}, {1, 0}});
  struct Case {
    int ch;
    double pos, want;
  };
  // Linear at 0.25 lies halfway from 0 to 4 and gives 2, and at 0.75 halfway from 4 to 10 and
  // gives 7, which holds only if the points were sorted. Step keeps the value of the last point
  // reached: still 1 at 0.49, already 2 at 0.5.
  for (const Case& k : {Case{h, 0.25, 2}, Case{h, 0.75, 7}, Case{h, -1, 0}, Case{h, 2, 10},
                        Case{v, 0.49, 1}, Case{v, 0.5, 2}, Case{v, 0.99, 2}, Case{v, 1, 3},
                        Case{s, 0.5, 1}, Case{s, 0, 0}, Case{s, 1.5, 0}}) {
    EXPECT_TRUE(approx_eq(c.evaluate(k.ch, k.pos), k.want)) << k.ch << "@" << k.pos;
  }
  // The smooth channel rises above the straight line on the way to its peak.
  EXPECT_GT(c.evaluate(s, 0.35), 0.7);
  EXPECT_EQ(c.evaluate("y", 0.6), 2);
}

TEST(Curves, EaseChannelFollowsItsShape) {
  AnimCurve c;
  int ch = c.add_ease_channel("curve1", Ease::InOutSine);
  // The tolerance of 1e-4 leaves the channel room to approximate the shape rather than match it
  // exactly.
  for (double t : {0.1, 0.33, 0.5, 0.9})
    EXPECT_NEAR(c.evaluate(ch, t), ease(Ease::InOutSine, t), 1e-4);
}

TEST(Curves, MissingChannelGivesZeroAndOneLine) {
  AnimCurve c("ripple");
  c.add_channel("curve1", CurveKind::Linear, {{0, 1}, {1, 1}});
  LogCapture cap;
  EXPECT_EQ(c.evaluate(3, 0.5), 0);
  EXPECT_EQ(c.evaluate(3, 0.6), 0);
  EXPECT_EQ(c.evaluate("curve2", 0.5), 0);
  // Three failed lookups but two lines: channel 3 is reported once although it is asked for twice,
  // and curve2 once. A curve evaluated each frame thus does not flood the log.
  EXPECT_EQ(cap.count("ripple"), 2);
}

TEST(Curves, ParsedFromTextOrEmptyWhenMalformed) {
  AnimCurve c = parse_curve(R"({"name": "flight", "channels": [
      {"name": "way", "points": [[0, 0], [1, 1]]},
      {"name": "arc", "kind": "smooth", "points": [[0, 0], [0.5, 1], [1, 0]]}]})");
  EXPECT_EQ(c.channel_count(), 2);
  // A channel that names no kind is read as linear.
  EXPECT_TRUE(approx_eq(c.evaluate("way", 0.4), 0.4));
  EXPECT_TRUE(approx_eq(c.evaluate(1, 0.5), 1));
  // The texts fail at different depths: broken JSON, an empty point list, an unknown kind and a
  // coordinate that is no number. One bad channel costs the whole curve, with a single line
  // logged.
  for (const char* bad : {"{", R"({"channels": [{"points": []}]})",
                          R"({"channels": [{"kind": "wavy", "points": [[0, 1]]}]})",
                          R"({"channels": [{"points": [["a", 1]]}]})"}) {
    LogCapture cap;
    EXPECT_EQ(parse_curve(bad).channel_count(), 0) << bad;
    EXPECT_EQ(cap.lines().size(), 1u) << bad;
  }
}

}  // namespace
