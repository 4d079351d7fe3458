// The end of a game: the gauge, the closing line, the end panel and what each way out saves
// and reports.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "curriculum/short_shutters.h"
#include "shell/metrics.h"
#include "tests/curriculum/framework/framework_fixture.h"
#include "tests/curriculum/framework/test_short.h"

namespace game::test {
namespace {

// The values between the ends fit 0.04 + 0.9 * done / total: one of five gives 0.04 + 0.18 = 0.22,
// and one of two gives 0.49. The ends are exact, 0 and 1, so with five the first step is 0.22, the
// middle ones 0.18 and the last 0.24.
TEST(Gauge, TargetFractionsShowAFirstStepAndALargerLastOne) {
  struct Case {
    int done, total;
    double fraction;
  };
  for (const Case& c : {Case{0, 2, 0}, Case{1, 2, 0.49}, Case{2, 2, 1}, Case{1, 5, 0.22},
                        Case{2, 5, 0.40}, Case{3, 5, 0.58}, Case{4, 5, 0.76}, Case{5, 5, 1}}) {
    EXPECT_NEAR(gauge_target(c.done, c.total), c.fraction, 1e-9) << c.done << "/" << c.total;
  }
}

// The room is empty and the controller is made by hand. The tests never step the game; they call
// advance_progress themselves, and each call stands for one frame.
class GaugeMotion : public ::testing::Test {
 protected:
  GaugeMotion() {
    g.add_room("rm_gauge", 500, {});
    g.start(500);
    c = g.world().create<ShortController>(0, 0).get();
  }
  FrameworkGame g;
  ShortController* c = nullptr;
};

TEST_F(GaugeMotion, EasesOntoTheTargetOnTheEleventhFrameAndRestartsFromWhatItShows) {
  c->cnt = 1;
  for (int f = 1; f <= 10; ++f) {
    advance_progress(*c, 2);
    EXPECT_LT(c->temp_progr, 0.49) << "frame " << f;
  }
  advance_progress(*c, 2);
  EXPECT_DOUBLE_EQ(c->temp_progr, 0.49);
  // The angle is the shown fraction of a half turn: 0.49 * 180 = 88.2, and 0.40 * 180 = 72 at the
  // end of the test.
  EXPECT_NEAR(c->angl, 88.2, 1e-9);

  c->cnt = 0;
  advance_progress(*c, 5);  // back to empty, for a fresh run
  // With the call above this makes twelve, one more than an easing takes, so the gauge rests at
  // exactly 0 before the next run.
  for (int f = 0; f < 11; ++f) advance_progress(*c, 5);
  ASSERT_DOUBLE_EQ(c->temp_progr, 0);
  c->cnt = 1;
  // Five calls stop the easing halfway, so the fraction shown lies between the old target and the
  // new one when the count changes again.
  for (int f = 0; f < 5; ++f) advance_progress(*c, 5);
  const double shown = c->temp_progr;
  ASSERT_GT(shown, 0);
  c->cnt = 2;
  advance_progress(*c, 5);
  EXPECT_DOUBLE_EQ(c->temp_progr, shown) << "the new easing starts from the fraction shown";
  // The call that noticed the new count was the first frame of the new easing, so ten more
  // complete its eleven.
  for (int f = 0; f < 10; ++f) advance_progress(*c, 5);
  EXPECT_DOUBLE_EQ(c->temp_progr, 0.40);
  EXPECT_DOUBLE_EQ(c->angl, 72);
}

TEST_F(GaugeMotion, RisesInTenFramesAndSinksInFive) {
  c->is_bar_show = 1;
  int frames = 0;
  while (c->dist > 0) {
    advance_progress(*c, 2);
    ++frames;
  }
  EXPECT_EQ(frames, 10);
  c->is_bar_show = 0;
  frames = 0;
  // dist is 0 with the gauge fully up and 100 with it fully down, so sinking in five frames means
  // 20 units a frame on average.
  while (c->dist < 100) {
    advance_progress(*c, 2);
    ++frames;
  }
  EXPECT_EQ(frames, 5);
}

TEST(EndLine, PraiseConsolationOrNoneByRoomAndScore) {
  const std::string praise = "praise", console = "shorts_inspiration_5";
  struct Case {
    int short_number;
    double f_koef, koef;
    int correct;
    std::string line;
  };
  // Rooms 0, 7 and 12 get no line even at full score. Rooms 8, 33 and 2 praise at zero or below,
  // while 3 consoles at zero. Room 17 goes by the number correct, 9 against 8 at the same score,
  // and 19 and 32 console at a part score.
  const Case cases[] = {
      {0, 1.3, 1.3, 2, ""},        {7, 0.7, 0.7, 0, ""},        {12, 0.7, 0.7, 0, ""},
      {8, 0, 1, 0, praise},        {33, 0, 1.3, 0, praise},     {2, -0.3, 1.3, 0, praise},
      {3, 0.7, 0.7, 0, praise},    {3, 0, 0.7, 0, console},     {50, 0.01, 0.7, 0, praise},
      {17, 1, 1, 9, praise},       {17, 1, 1, 8, console},      {19, 1, 1, 0, praise},
      {19, 0.5, 1, 0, console},    {32, 0.1 * 10, 1, 0, praise}, {32, 0.8, 1, 0, console},
  };
  const std::regex praised("shorts_inspiration_[1-4]");
  for (const Case& c : cases) {
    // A new generator with the same seed for each case keeps a result from depending on how many
    // cases ran before it.
    tc::Random rng(7);
    const std::string got = end_line(rm_short(c.short_number), c.f_koef, c.koef, c.correct, rng);
    if (c.line == praise)
      EXPECT_TRUE(std::regex_match(got, praised)) << c.short_number << ": " << got;
    else
      EXPECT_EQ(got, c.line) << c.short_number;
  }
  std::set<std::string> seen;
  tc::Random rng(3);
  // The set drops repeats, so its size is the number of different lines drawn. The fixed seed
  // makes all 64 draws the same on every run.
  for (int i = 0; i < 64; ++i) seen.insert(end_line(rm_short(9), 1, 1, 0, rng));
  EXPECT_EQ(seen.size(), 4u) << "all four praise lines come up";
}

// In doubles 0.1 * 7 comes out slightly above 0.7, so a plain equality test would miss that full
// score. A negative score counts as none.
TEST(EndReport, ResultIsOneForFullScoreZeroForNoneHalfBetween) {
  EXPECT_EQ(game_result(1, 1), 1);
  EXPECT_EQ(game_result(0.1 * 7, 0.7), 1);
  EXPECT_EQ(game_result(0, 1.3), 0);
  EXPECT_EQ(game_result(-0.65, 1.3), 0);
  EXPECT_EQ(game_result(0.65, 1.3), 0.5);
}

class EndPanel : public ::testing::Test {
 protected:
  EndPanel() {
    g.add_short(kTestShort, obj_test_short_contr::kind_info());
    g.add_short(kOtherTestShort, obj_test_short_contr::kind_info());
    // The list is filled beforehand so that a test can tell whether a way out took from it or
    // refilled it.
    global.shorts_map.mini_games_list_shuff = {kOtherTestShort};
    // The base fixture saved its record before the list was set. Saving again makes the file and
    // the global map agree, so later differences come from the end of the game.
    g.save_record();
    g.start(rm_short(kTestShort));
    EXPECT_TRUE(g.step_until_open());
  }
  // Sends the event straight to the controller, so the ending runs without a game being played.
  void end_game() { g.controller()->event_user(kUserGameOver); }
  FrameworkGame g;
};

TEST_F(EndPanel, RisesByItsHeightCarryingTheButtonsAndSinksAfterAPress) {
  obj_shorts_panel_btns* p = g.panel();
  auto* next = g.first<obj_shorts_next_game_btn>();
  auto* restart = g.first<obj_shorts_restart_game_btn>();
  EXPECT_DOUBLE_EQ(p->start_y, 1024 - global.view_y);
  EXPECT_FALSE(next->visible);
  EXPECT_EQ(next->mt_enable, 0);
  end_game();
  g.step();
  EXPECT_DOUBLE_EQ(p->y, p->start_y - 10);
  EXPECT_TRUE(restart->visible);
  EXPECT_DOUBLE_EQ(restart->y, p->y + 80 * global.g_scale);
  // finish_move is set while the panel may still be up to 5 units from its top, so the exact
  // position is checked five frames later.
  ASSERT_TRUE(g.step_until([&] { return p->finish_move == 1; }, 100));
  EXPECT_LE(std::fabs(p->y - p->top_y()), 5);
  g.step(5);
  EXPECT_DOUBLE_EQ(p->y, p->top_y());

  g.tap_on(*restart);
  EXPECT_EQ(p->next_game, 1);
  const double y0 = p->y;
  g.step();
  // y grows downward. The sink of 50 and the rise of 10 both act in the frame, which leaves 40,
  // and start_y caps the way down.
  EXPECT_DOUBLE_EQ(p->y, std::min(y0 + 40, p->start_y)) << "sinks 50 less the rise of 10";
  EXPECT_TRUE(next->visible);
  EXPECT_EQ(next->mt_enable, 0);
  EXPECT_EQ(restart->mt_enable, 0);
}

TEST_F(EndPanel, RepeatTaskButtonIgnoresPressesDuringALineAndAfterTheEnd) {
  g.record_lines();
  auto* c = g.controller<obj_test_short_contr>();
  ASSERT_TRUE(g.step_until([&] { return g.first<obj_shorts_repeat_task_btn>()->mt_enable == 1; },
                           300));
  g.step(20);
  auto* repeat = g.first<obj_shorts_repeat_task_btn>();
  // The waits below can take 50 + 60 + 60 = 170 frames besides the tap. At 500 the alarm cannot
  // run out by itself in that time, so the new hint has to come from the button.
  c->alarm[kAlarmIdleHint] = 500;
  call_short_help_hand("hint", 300, 500);
  // The test recording lasts 60 frames, so the hint is still speaking after 50.
  g.step(50);
  g.tap_on(*repeat);
  EXPECT_EQ(repeat->btn_frozen, 0) << "no press while the hint speaks";
  ASSERT_TRUE(g.step_until([&] { return g.world().count(obj_fsnd::kind_info()) == 0; }, 60));
  ASSERT_TRUE(g.step_until([&] { return !g.hand()->shown(); }, 60));
  const int hints = c->hints;
  ASSERT_GT(c->alarm[kAlarmIdleHint], 100);
  g.tap_on(*repeat);
  g.step(9);
  EXPECT_EQ(c->hints, hints + 1) << "the idle hint comes at once";
  EXPECT_TRUE(g.hand()->shown());
  EXPECT_EQ(g.analytics_count("shorts", R"({"repeat_button":""})"), 1);

  // Set by hand, without the rest of game over, so the flag alone has to make the button refuse.
  c->finish_g = 1;
  g.step(30);
  g.tap_on(*repeat);
  EXPECT_EQ(repeat->btn_frozen, 0) << "no press once the game is over";
}

TEST_F(EndPanel, ASecondGameOverChangesNothing) {
  end_game();
  const ShortsMap once = global.shorts_map;
  const double panel_y = g.panel()->y;
  // Game over changes the map in memory while the file still holds the old one. Without this
  // difference the equality check below would prove nothing.
  ASSERT_NE(once.colors, g.saved_record()->colors) << "the first one moved the progress";
  end_game();
  EXPECT_EQ(global.shorts_map, once) << "the progress moves once";
  g.step();
  // One frame's rise of 10 from the height read before the second event: repeating game over
  // neither restarts the rise nor speeds it up.
  EXPECT_DOUBLE_EQ(g.panel()->y, panel_y - 10);
}

TEST_F(EndPanel, BackAfterTheEndSavesAndReportsAndCountsTheFirstPlay) {
  obj_metric_control* m = tc::create<obj_metric_control>(0, 0).get();
  m->shorts_first_play = 1;
  // Starting at 2 shows that the ending adds one to the counter and does not simply set it.
  first_game_counter() = 2;
  end_game();
  EXPECT_EQ(g.controller()->finish_g, 1);
  g.key_down(tc::kKeyBack);
  // The step between key down and key up lets one frame see the key held.
  g.step();
  g.key_up(tc::kKeyBack);
  ASSERT_TRUE(g.step_until_room(rm_menu, 5));
  std::optional<ShortsMap> saved = g.saved_record();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->colors[0].col_not_show, 0);
  EXPECT_EQ(saved->colors[0].col_reminder_cnt, 0);
  EXPECT_EQ(saved->mini_games_list_shuff, std::vector<int>{kOtherTestShort})
      << "no refill and no choice on the way back";
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"test_short":"end"}})"), 1);
  EXPECT_EQ(first_game_counter(), 3);
  EXPECT_EQ(g.analytics_count("shorts", R"({"first_game_counter":"3"})"), 1);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// While a colour splash exists it owns the way out: game over, next and the back key wait.
TEST_F(EndPanel, ColourSplashHoldsBackGameOverNextAndTheBackKey) {
  tc::Ref<obj_shorts_win_end> splash = tc::create<obj_shorts_win_end>(0, 0);
  ASSERT_TRUE(win_end_exists());
  EXPECT_EQ(g.pool()->mt_freeze, 1);
  end_game();
  EXPECT_EQ(g.controller()->finish_g, 0);
  // A next button that got through would move the canvas on from its open state, 1.
  g.first<obj_shorts_next_game_btn>()->event_user(kBtnAction);
  EXPECT_EQ(g.canvas()->state, 1);
  g.first<obj_short_btn_back>()->on_back_key();
  g.step();
  EXPECT_EQ(g.world().current_room(), rm_short(kTestShort));
  // With the splash gone the same event goes through, so the refused one has left nothing behind
  // that blocks the end.
  tc::destroy(splash);
  end_game();
  EXPECT_EQ(g.controller()->finish_g, 1);
}

}  // namespace
}  // namespace game::test
