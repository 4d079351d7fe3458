// The birth-year wheel: its motion and landing arithmetic, its rows, and the gestures and
// buttons as an adult uses them.
#include <cmath>

#include <gtest/gtest.h>

#include "parents/age_list.h"
#include "parents/age_window.h"
#include "tests/parents/parents_fixture.h"

namespace game {
namespace {

using test::kYear;
using test::ParentsGame;

// Coasts a drum from `offset` at `speed` until it stops, as the wheel's step does.
double coast(double offset, double speed, double lo, double hi) {
  // The limit on the count is needed at the ends of the drum. There the speed is set to 1 or -1
  // again on every pass, so it would not reach zero, while the offset stays pinned until the count
  // runs out.
  for (int i = 0; i < 1000 && speed != 0; ++i) {
    offset += age_list_motion(speed);
    if (offset <= lo) {
      offset = lo;
      speed = speed > 0 ? 1 : -1;
    } else if (offset >= hi) {
      offset = hi;
      speed = speed > 0 ? 1 : -1;
    }
  }
  return offset;
}

// With a start speed of 2T the drum travels T * (T - 1) units: 18 gives 9 * 8 = 72, and -20 gives
// 90 the other way. Speeds of 2 and 1 go nowhere.
TEST(AgeListMath, AStartSpeedOfTwiceTTravelsTTimesTMinusOne) {
  const std::pair<double, double> cases[] = {{18, 72}, {20, 90}, {-20, -90}, {2, 0}, {1, 0}};
  for (auto [speed, travel] : cases) {
    SCOPED_TRACE(speed);
    // age_list_motion() changes the speed passed to it and returns the distance of that one step,
    // so the loop ends when the speed has run down to zero.
    double s = speed, moved = 0;
    while (s != 0) moved += age_list_motion(s);
    EXPECT_DOUBLE_EQ(moved, travel);
  }
}

// Rows are 80 units apart, so a tap less than 40 from the centre is still on the current row.
// Farther out, the answer is one row whatever the distance, as 40 and 100 show. The travel of 90
// is 10 * 9, the first such product to exceed a row, and the landing trims it to 80.
TEST(AgeListMath, TapsAskForTheNeighbouringRowOrNone) {
  struct Case {
    double shift, dist, t;
  };
  const Case cases[] = {{0, 0, 0},    {39, 0, 0},    {-39, 0, 0},
                        {40, 90, 10}, {-40, -90, -10}, {100, 90, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shift);
    const AgeTravel a = age_tap_travel(c.shift);
    EXPECT_DOUBLE_EQ(a.dist, c.dist);
    EXPECT_DOUBLE_EQ(a.t, c.t);
  }
}

TEST(AgeListMath, TheFastestFlickIsCappedAndAShortOneSettlesOnTheNearestRow) {
  // A speed of 200 is cut to 90, which is T = 45 and a travel of 1980 units, nearly 25 rows. The
  // cap works the same way for negative speeds.
  AgeTravel fast = age_flick_travel(800, 200);
  EXPECT_DOUBLE_EQ(fast.t, 45);
  EXPECT_DOUBLE_EQ(fast.dist, 45 * 44);
  fast = age_flick_travel(8000, -500);
  EXPECT_DOUBLE_EQ(fast.t, -45);
  EXPECT_DOUBLE_EQ(fast.dist, -45 * 44);
  // Speed 10 would travel 20 units: still the same row, so the drum just settles.
  const AgeTravel slow = age_flick_travel(800, 10);
  EXPECT_DOUBLE_EQ(slow.t, 0);
  EXPECT_DOUBLE_EQ(slow.dist, 0);
}

TEST(AgeListMath, ATapBelowJumpsEightUnitsAndCoastsEightSteps) {
  // The jump is subtracted, so 800 becomes 808, and a speed of 18 then coasts the remaining 72 to
  // reach 880, exactly one row on.
  const AgeLanding l = age_list_landing(800, 90, 10);
  EXPECT_DOUBLE_EQ(l.best, -8);
  EXPECT_DOUBLE_EQ(l.speed, 18);
  const AgeLanding none = age_list_landing(800, 0, 0);
  EXPECT_DOUBLE_EQ(none.best, 0);
  EXPECT_DOUBLE_EQ(none.speed, 0);
}

TEST(AgeListMath, EveryReleaseComesToRestExactlyOnARow) {
  const double hi = kFirstOpeningRows * kAgeRowPitch;
  // Steps of 37 do not divide the row pitch, so releases between rows are covered as well as those
  // on a row.
  for (double offset = 0; offset <= hi; offset += 37) {
    for (double speed = -90; speed <= 90; speed += 7) {
      const AgeTravel a = age_flick_travel(offset, speed);
      const AgeLanding l = age_list_landing(offset, a.dist, a.t);
      const double heading = offset + a.dist;
      // The limit of half a row on the jump is checked only when the release heads for row 0 or
      // beyond. A heading before the first row is left out.
      if (heading >= 0) {
        EXPECT_LE(std::fabs(l.best), 40) << offset << " " << speed;
      }
      const double rest = coast(offset - l.best, l.speed, 0, hi);
      ASSERT_DOUBLE_EQ(std::fmod(rest, kAgeRowPitch), 0) << offset << " " << speed;
      // It lands on the row nearest to where the release was heading (half-way goes to the
      // lower row), or at an end.
      const double aim =
          std::clamp(std::ceil((heading - 40) / kAgeRowPitch) * kAgeRowPitch, 0.0, hi);
      // A heading of 840, half-way between 800 and 880, must rest at 800, while 841 must rest at
      // 880.
      EXPECT_DOUBLE_EQ(rest, aim) << offset << " " << speed;
    }
  }
}

// The blank row shifts everything after it by one: row 15 is 2025 - 14 = 2011. Both kinds of
// opening end at 1905, the first one a row later.
TEST(AgeListRows, AFirstOpeningAddsOneBlankRowBetweenThirteenAndFourteenYearsAgo) {
  EXPECT_EQ(age_row_text(0, true, kYear), "2025");
  EXPECT_EQ(age_row_text(13, true, kYear), "2012");
  EXPECT_EQ(age_row_text(14, true, kYear), "----");
  EXPECT_EQ(age_row_text(15, true, kYear), "2011");
  EXPECT_EQ(age_row_text(kFirstOpeningRows, true, kYear), "1905");
  EXPECT_EQ(age_row_text(14, false, kYear), "2011");
  EXPECT_EQ(age_row_text(kReopeningRows, false, kYear), "1905");
}

TEST(AgeListTexts, SixLanguagesHaveTheirOwnAndEveryOtherCodeReadsEnglish) {
  EXPECT_STREQ(age_list_texts("fr").ok, "D'accord");
  EXPECT_STREQ(age_list_texts("de").cancel, "Abbrechen");
  EXPECT_STREQ(age_list_texts("pl").title, "Rok");
  for (const char* code : {"en", "XX", "ru", ""}) EXPECT_STREQ(age_list_texts(code).title, "Year");
}

// The age room with the wheel opened from the year field.
class Wheel : public ::testing::Test {
 public:
  void SetUp() override {
    g.go(rm_age_input);
    window = g.world().first<obj_age_input_window>();
    ASSERT_TRUE(window);
    g.tap(0, window->x, window->y);
    wheel = g.world().first<obj_age_input_list>();
    ASSERT_TRUE(wheel);
    g.step(6);  // the buttons wake up
  }
  // Twelve frames are enough for a one-row move, which takes eight frames of coasting and one to
  // stop.
  void tap_wheel(double dy) {
    g.tap(0, wheel->x, wheel->y + dy);
    g.step(12);
  }
  // The finger moves evenly, one move a frame, so the distance divided by steps sets the speed of
  // the flick: 0 to -200 in 5 steps is 40 units a frame. The last frame lets the wheel handle the
  // release.
  void drag(double from_dy, double to_dy, int steps) {
    const double x = wheel->x, y = wheel->y;
    g.press(0, x, y + from_dy);
    g.step();
    for (int i = 1; i <= steps; ++i) {
      g.move(0, x, y + from_dy + (to_dy - from_dy) * i / steps);
      g.step();
    }
    g.release(0, x, y + to_dy);
    g.step();
  }
  void press_ok() {
    obj_age_input_btn* ok = wheel->btn_ok.get();
    g.tap(1, ok->x, ok->y);
  }
  void settle() {
    // The wait also ends if the wheel has closed, so the speed is never read from a wheel that is
    // gone.
    g.step_until([&] { return !wheel || wheel->scr_spd == 0; }, 600);
  }

  ParentsGame g;
  tc::Ref<obj_age_input_window> window;
  tc::Ref<obj_age_input_list> wheel;
};

TEST_F(Wheel, AFirstOpeningStartsOnTheBlankRowWhereOkDoesNothing) {
  EXPECT_EQ(wheel->depth, -3);
  EXPECT_EQ(wheel->first_choose, 1);
  EXPECT_EQ(wheel->age, 14);
  // Row 14 at 80 units a row puts the drum at 1120.
  EXPECT_DOUBLE_EQ(wheel->offset, 14 * 80);
  EXPECT_DOUBLE_EQ(wheel->max_offset, 121 * 80);
  press_ok();
  EXPECT_TRUE(wheel);
  EXPECT_EQ(window->start, 1);
}

TEST_F(Wheel, TapsBelowAndAboveMoveOneRowAndOkHandsOverTheAge) {
  struct Case {
    double dy;
    int row;
    int age;
  };
  const Case cases[] = {{45, 15, 14}, {-45, 13, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dy);
    // Each case starts again from row 14; otherwise the second would start from row 15, where the
    // first one ended.
    wheel->age_list_set_start_year();
    g.press(0, wheel->x, wheel->y + c.dy);
    g.step();
    g.release(0, wheel->x, wheel->y + c.dy);
    g.step();
    // One instant shift of 8 units, then eight frames of coasting, and a frame to stop.
    EXPECT_DOUBLE_EQ(std::fabs(wheel->offset - 14 * 80), 8 + 16);
    g.step(7);
    // The jump of 8 and the coasting of 72 add up to one row of 80. The next frame must add
    // nothing.
    EXPECT_DOUBLE_EQ(wheel->offset, c.row * 80);
    g.step();
    EXPECT_DOUBLE_EQ(wheel->offset, c.row * 80);
    EXPECT_EQ(wheel->scr_spd, 0);
    EXPECT_EQ(wheel->age, c.row);
  }
  // The last case left the drum on row 13, which lies before the blank row, so the row and the age
  // are the same number.
  press_ok();
  EXPECT_FALSE(wheel);
  EXPECT_EQ(window->start, 0);
  EXPECT_EQ(window->age, 13);
}

TEST_F(Wheel, ATapNearTheCentreOrADragOfTenUnitsOrLessChangesNothing) {
  tap_wheel(30);
  EXPECT_EQ(wheel->age, 14);
  EXPECT_DOUBLE_EQ(wheel->offset, 14 * 80);
  // Ten units up and back to 45 below: a tap at its release point.
  drag(45, 45 - 10, 2);
  EXPECT_EQ(wheel->scroll, 0);
  settle();
  EXPECT_EQ(wheel->age, 14);  // released 35 below the centre: nearer the centre row
  EXPECT_DOUBLE_EQ(wheel->offset, 14 * 80);
}

TEST_F(Wheel, ADragFollowsTheFingerAndAFlickLandsOnARow) {
  // Moving the finger up raises the offset.
  drag(0, -200, 5);  // fast upward flick: toward earlier years
  EXPECT_GT(wheel->age, 14);
  settle();
  EXPECT_DOUBLE_EQ(std::fmod(wheel->offset, 80), 0);
  // The drum ends farther than the 200 units of the drag itself, so the flick must have carried it
  // on after the release.
  EXPECT_GT(wheel->offset, 14 * 80 + 200);
}

TEST_F(Wheel, OkIsRefusedWhileTheDrumCoastsOrIsHeld) {
  drag(0, -100, 2);
  ASSERT_NE(wheel->scr_spd, 0);
  // OK is asked for directly here, because a touch could disturb the coasting drum.
  wheel->event_user(1);
  EXPECT_TRUE(wheel);
  settle();
  // One finger keeps hold of the drum while press_ok() uses another, so the refusal comes from the
  // drum being held.
  g.press(0, wheel->x, wheel->y);
  g.step();
  ASSERT_EQ(wheel->md, 1);
  press_ok();
  EXPECT_TRUE(wheel);
  g.release(0, wheel->x, wheel->y);
  g.step();
  settle();
  // The drum must have left the blank row, where OK would be refused for a different reason.
  ASSERT_NE(wheel->age, 14);
  press_ok();
  EXPECT_FALSE(wheel);
}

TEST_F(Wheel, TheEndsHoldTheDrum) {
  wheel->age_list_set_start_year(0);
  tap_wheel(-60);
  EXPECT_DOUBLE_EQ(wheel->offset, 0);
  // With a row passed in, the drum ends at row 120, as on a reopened wheel, and not at the 121 of
  // a first opening.
  wheel->age_list_set_start_year(120);
  tap_wheel(60);
  EXPECT_DOUBLE_EQ(wheel->offset, 120 * 80);
  EXPECT_EQ(wheel->age, 120);
}

TEST_F(Wheel, CancelClosesAndKeepsTheWindowsYear) {
  obj_age_input_btn* cancel = wheel->btn_cancel.get();
  g.tap(0, cancel->x, cancel->y);
  EXPECT_FALSE(wheel);
  // The wheel takes its buttons with it when it closes.
  EXPECT_EQ(g.count<obj_age_input_btn>(), 0);
  EXPECT_EQ(window->start, 1);
}

TEST(WheelButtons, IgnoreTouchesInTheirFirstFiveFrames) {
  ParentsGame g;
  g.go(rm_age_input);
  auto wheel = tc::create<obj_age_input_list>(287, 512, -3);
  obj_age_input_btn* cancel = wheel->btn_cancel.get();
  // A tap takes two frames, so after three frames the first tap falls on frames 4 and 5 and is
  // ignored, while the second comes late enough to count.
  g.step(3);
  g.tap(0, cancel->x, cancel->y);  // frames 4 and 5
  EXPECT_TRUE(wheel);
  g.tap(0, cancel->x, cancel->y);
  EXPECT_FALSE(wheel);
}

TEST(WheelReopening, StartsAtTheStoredAgeWithoutTheBlankRow) {
  ParentsGame g;
  g.go(rm_age_input);
  auto window = g.world().first<obj_age_input_window>();
  // Setting these two by hand gives the window the state it has after a year was chosen, without
  // going through a first opening.
  window->start = 0;
  window->age = 30;
  g.tap(0, window->x, window->y);
  auto wheel = g.world().first<obj_age_input_list>();
  ASSERT_TRUE(wheel);
  EXPECT_EQ(wheel->first_choose, 0);
  EXPECT_EQ(wheel->age, 30);
  EXPECT_DOUBLE_EQ(wheel->max_offset, 120 * 80);
  g.step(6);
  g.tap(1, wheel->btn_ok->x, wheel->btn_ok->y);
  EXPECT_FALSE(wheel);
  // OK without moving the drum hands back the same age, so reopening the wheel does not shift the
  // year.
  EXPECT_EQ(window->age, 30);
}

}  // namespace
}  // namespace game
