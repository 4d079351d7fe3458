// The one-picture choice games 10, 11 and 14 played as a child plays them: where a tap
// counts, what a right and a wrong choice earn, the hints, the task start and a replay.
#include <regex>
#include <set>

#include "curriculum/learning.h"
#include "platform/gfx/null_renderer.h"
#include "tests/shorts/common/one_picture_fixture.h"

namespace game::test {
namespace {

// Plays shorts 10, 11 and 14 in a headless game, once per parameter, and then checks their choice
// rectangles point by point. Each test calls enter() first, because the picture and the controller
// are looked up in the entered room. It then waits until the picture takes touches, taps, and
// steps on until finish_g is set. Scores and progress are read only after that wait, since a tap
// fixes the choice but the score settles when the reaction ends. Values in global that shape an
// entry, such as sound or is_game_restart, are set before enter().
class OnePictureFamily : public ::testing::TestWithParam<int> {
 protected:
  int n() const { return GetParam(); }
  const std::string& name() const { return geometry_of(n()).name; }
  OnePictureGame g;
};

// Looks only at the voice lines in the world at the moment of the call. The whole name must match,
// so the consolation line shorts_inspiration_5 does not count as praise.
bool praised(OnePictureGame& g) {
  static const std::regex praise("shorts_inspiration_[1-4]");
  bool found = false;
  g.world().for_each<obj_fsnd>([&](obj_fsnd& f) {
    found = found || std::regex_match(f.name, praise);
  });
  return found;
}

TEST_P(OnePictureFamily, RightChoiceEarnsTheFullWeightAndPraise) {
  g.enter(n());
  EXPECT_EQ(g.analytics_count("shorts", "{\"game_dumps\":{\"" + name() + "\":\"enter\"}}"), 1);
  ASSERT_TRUE(g.step_until_playable());
  // Taken before the tap, because the expected progress is worked out from this starting value.
  const double before = global.shorts_map.colors[0].col_learn_prog;
  const int place = g.target_place();
  ASSERT_NE(place, 0);

  g.tap_choice(place);
  ChoicePicture* p = g.picture();
  EXPECT_EQ(p->col, kBlue);
  EXPECT_EQ(p->mt_enable, 0);
  EXPECT_EQ(g.hand(), nullptr) << "the last decision removes the hand and the bear";
  EXPECT_EQ(g.bear(), nullptr);
  EXPECT_EQ(g.first<obj_shorts_repeat_task_btn>()->game_fin, 1);
  EXPECT_EQ(g.contr()->finish_g, 0) << "the game ends with the reaction, not the tap";

  ASSERT_TRUE(g.step_until_finished());
  EXPECT_DOUBLE_EQ(g.contr()->f_koef, 0.7);
  // The second argument is the score earned and the third the game's weight: a right choice gives
  // 0.7 of 0.7, a wrong one 0 of 0.7.
  EXPECT_DOUBLE_EQ(global.shorts_map.colors[0].col_learn_prog,
                   learned_progress(before, 0.7, 0.7));
  EXPECT_TRUE(praised(g));
  EXPECT_EQ(g.panel()->game_finish, 1);
}

TEST_P(OnePictureFamily, WrongChoiceEndsTheGameWithNothingAndConsolation) {
  g.enter(n());
  ASSERT_TRUE(g.step_until_playable());
  const double before = global.shorts_map.colors[0].col_learn_prog;
  g.tap_choice(g.wrong_place());
  EXPECT_NE(g.picture()->col, kBlue);
  EXPECT_DOUBLE_EQ(g.contr()->f_koef, 0.7) << "the score is taken only when the reaction ends";

  ASSERT_TRUE(g.step_until_finished());
  EXPECT_DOUBLE_EQ(g.contr()->f_koef, 0);
  EXPECT_DOUBLE_EQ(global.shorts_map.colors[0].col_learn_prog, learned_progress(before, 0, 0.7));
  EXPECT_TRUE(g.line_present("shorts_inspiration_5"));
  EXPECT_FALSE(praised(g));

  // The progress events are looked for only after the way back to the menu.
  g.tap_on(*g.first<obj_short_btn_back>());
  ASSERT_TRUE(g.step_until_room(rm_menu, 30));
  EXPECT_EQ(g.analytics_count("shorts", "{\"game_progress\":{\"" + name() + "\":\"0\"}}"), 1);
  EXPECT_EQ(g.analytics_count("shorts", R"({"color_progress":{"blue":"0"}})"), 1);
}

TEST_P(OnePictureFamily, ASecondTapAfterTheChoiceChangesNothing) {
  g.enter(n());
  ASSERT_TRUE(g.step_until_playable());
  const double before = global.shorts_map.colors[0].col_learn_prog;
  const int place = g.target_place();
  g.tap_choice(place);
  // The three taps cover the chosen place and both others, so a choice that was overwritten or
  // scored again would show below.
  for (int i = 1; i <= 3; ++i) g.tap_choice(i);
  EXPECT_EQ(g.picture()->num, place);
  EXPECT_EQ(g.picture()->col, kBlue);
  ASSERT_TRUE(g.step_until_finished());
  // Two more seconds at 60 steps each give a second score time to show itself.
  g.step(120);
  EXPECT_DOUBLE_EQ(g.contr()->f_koef, 0.7);
  EXPECT_DOUBLE_EQ(global.shorts_map.colors[0].col_learn_prog,
                   learned_progress(before, 0.7, 0.7))
      << "the progress moves once";
}

// The offset -100 misses in each member, as the leftmost edges stand at -45, -80 and -75. In short
// 11 it lands at -200 - 100 = -300 from the scene centre, still inside the square's half width of
// 320, so the picture does receive the tap.
TEST_P(OnePictureFamily, AMissOnlyBringsTheHintBackLater) {
  g.enter(n());
  ASSERT_TRUE(g.step_until_playable());
  // Inside the scene square, left of every choice.
  g.tap_offset(-100, 0);
  ChoicePicture* p = g.picture();
  EXPECT_EQ(p->num, 0);
  EXPECT_EQ(p->done, 0);
  EXPECT_EQ(p->mt_enable, 1);
  EXPECT_EQ(g.contr()->first_press, 1);
  EXPECT_NEAR(g.contr()->alarm[kAlarmIdleHint], 12 * 60, 2);
  // A miss is no decision, so the hand has to stay; a choice would have removed it.
  ASSERT_NE(g.hand(), nullptr);

  g.tap_choice(g.target_place());
  ASSERT_TRUE(g.step_until_finished());
  EXPECT_DOUBLE_EQ(g.contr()->f_koef, 0.7);
}

TEST_P(OnePictureFamily, TheHintPointsAtTheTargetWhereverItStands) {
  global.sound = 0;  // lines end at once: the hints come on time without speech
  g.enter(n());
  std::set<int> seen;
  for (int entry = 0; entry < 30 && seen.size() < 3; ++entry) {
    // The first pass uses the room that enter() opened. Later passes enter it again so that the
    // colours are dealt anew.
    if (entry > 0) {
      g.world().goto_room(rm_short(n()));
      g.step();
    }
    ASSERT_TRUE(g.step_until_playable());
    const int place = g.target_place();
    ASSERT_NE(place, 0);
    // A place already checked needs no second wait for the hint, so the loop goes straight to the
    // next entry.
    if (!seen.insert(place).second) continue;
    // The first hint is due 12 seconds after play begins; the limit leaves one second to spare.
    ASSERT_TRUE(g.step_until([&] { return g.hand()->shown(); }, 13 * 60));
    const auto [hx, hy] = g.hint_point(place);
    EXPECT_NEAR(g.hand()->x, hx, 1e-6) << "place " << place;
    EXPECT_NEAR(g.hand()->y, hy, 1e-6) << "place " << place;
    EXPECT_EQ(g.hand()->help_snd, "shorts_g" + std::to_string(n()) + "_p2_blue");
    EXPECT_EQ(g.contr()->alarm[kAlarmIdleHint], 14 * 60) << "re-armed for 14 seconds";
  }
  EXPECT_EQ(seen.size(), 3u) << "the target stands at every place over enough games";
}

TEST_P(OnePictureFamily, ReplayTakesTouchesAtOnceAndAnEarlyChoiceSkipsTheTask) {
  global.is_game_restart = 1;
  g.enter(n());
  EXPECT_EQ(g.analytics_count("shorts", "{\"game_dumps\":{\"" + name() + "\":\"enter\"}}"), 0);
  EXPECT_EQ(g.picture()->mt_enable, 1);
  ASSERT_TRUE(g.step_until_open());
  g.step(2);
  const std::string task = "shorts_g" + std::to_string(n()) + "_p2_blue";
  g.tap_choice(g.target_place());
  EXPECT_EQ(g.hand(), nullptr);
  bool task_line = false;
  // Looks at every step, because a line leaves the world when it ends and a single look afterwards
  // could miss it. The 480 steps also give the reaction time to finish.
  for (int i = 0; i < 8 * 60; ++i) {
    task_line = task_line || g.line_present(task);
    g.step();
  }
  EXPECT_FALSE(task_line);
  // Stays 0 because this flag follows the end of the task line, which was skipped here.
  EXPECT_EQ(g.first<obj_shorts_repeat_task_btn>()->intro_fin, 0);
  EXPECT_EQ(g.contr()->finish_g, 1);
  EXPECT_DOUBLE_EQ(g.contr()->f_koef, 0.7);
}

TEST_P(OnePictureFamily, ChoicesAreThreeDistinctColoursWithTheTargetOnceAndNoExcludedOne) {
  g.enter(n(), kRed, "red");
  std::set<int> offered;
  for (int entry = 0; entry < 40; ++entry) {
    if (entry > 0) {
      g.world().goto_room(rm_short(n()));
      g.step();
    }
    ChoicePicture* p = g.picture();
    // A set drops duplicates, so a size of 3 proves that the three colours differ.
    const std::set<int> here{p->col_1, p->col_2, p->col_3};
    ASSERT_EQ(here.size(), 3u);
    EXPECT_EQ(here.count(kRed), 1u);
    EXPECT_EQ(g.contr()->colors_list, (std::vector<int>{p->col_1, p->col_2, p->col_3}));
    offered.insert(here.begin(), here.end());
  }
  const bool white = offered.count(kWhite) > 0, black = offered.count(kBlack) > 0;
  // Short 10 leaves out white, short 14 leaves out white and black, and short 11 offers both. The
  // EXPECT_TRUE cases depend on enough entries for the colour to turn up, so cutting the 40 could
  // make them fail.
  switch (n()) {
    case 10: EXPECT_FALSE(white); EXPECT_TRUE(black); break;
    case 11: EXPECT_TRUE(white); EXPECT_TRUE(black); break;
    case 14: EXPECT_FALSE(white); EXPECT_FALSE(black); break;
  }
}

TEST_P(OnePictureFamily, IntroThenTheTaskStartsInTheMembersForm) {
  g.enter(n());
  // The intro of short 14 names no colour; the others end in it, as in shorts_g10_p1_blue.
  const std::string intro =
      n() == 14 ? "shorts_g14_p1" : "shorts_g" + std::to_string(n()) + "_p1_blue";
  const std::string task = "shorts_g" + std::to_string(n()) + "_p2_blue";
  // Short 11 starts its task without a spoken line, so its repeat button is ready as soon as play
  // begins.
  const bool task_line = n() != 11;
  ASSERT_TRUE(g.step_until([&] { return g.line_present(intro); }, 300));
  EXPECT_EQ(g.picture()->mt_enable, 0);
  ASSERT_TRUE(g.step_until_playable());
  auto* repeat = g.first<obj_shorts_repeat_task_btn>();
  EXPECT_NEAR(g.contr()->alarm[kAlarmIdleHint], 12 * 60, 2);
  EXPECT_EQ(g.line_present(task), task_line);
  EXPECT_EQ(repeat->intro_fin, task_line ? 0 : 1);
  if (task_line) {
    // The repeat-task button comes when the task line has ended.
    ASSERT_TRUE(g.step_until([&] { return repeat->intro_fin == 1; }, 10 * 60));
    EXPECT_FALSE(g.line_present(task));
  }
  EXPECT_EQ(repeat->mt_enable, 1);
}

TEST_P(OnePictureFamily, ThePictureIsDrawnClippedToTheSceneInTheChoiceColours) {
  g.enter(n());
  ASSERT_TRUE(g.step_until_open());
  g.renderer().set_recording(true);
  // Drops earlier calls so that the set below holds the draws of a single step.
  g.renderer().clear_calls();
  g.step();
  std::set<int> clipped;
  for (const tc::DrawCall& d : g.renderer().calls())
    if (d.shader == tc::Shader::shd_rectCutOutSmooth) clipped.insert(static_cast<int>(d.colour));
  ChoicePicture* p = g.picture();
  for (int col : {p->col_1, p->col_2, p->col_3}) EXPECT_EQ(clipped.count(col), 1u) << col;
}

INSTANTIATE_TEST_SUITE_P(Shorts, OnePictureFamily, ::testing::Values(10, 11, 14),
                         [](const auto& info) { return "short_" + std::to_string(info.param); });

// Which choice a point falls in, as offsets from the anchor.
struct PointCase {
  int short_number;
  double dx, dy;
  int choice;  // 0: a miss
};

// Edges belong to the rectangle, and where two meet the lower number wins: in short 10, dx 75 ends
// choice 1 and begins choice 2, and gives 1. One unit further out is a miss, as at dx -46. The
// rectangles of a member may differ in height: in short 14, dy 30 misses choice 1, which ends at
// 20, but hits choice 2, which ends at 40.
TEST(OnePictureRectangles, EdgesCountForTheLeftChoiceAndGapsAreMisses) {
  const PointCase cases[] = {
      {10, 75, 0, 1},     {10, 195, 0, 2},    {10, -45, -70, 1},  {10, -46, 0, 0},
      {10, 315, 65, 3},   {10, 316, 0, 0},    {10, 135, -80, 2},  {10, 135, -81, 0},
      {10, 0, 66, 0},     {10, 135, 55, 2},   {10, 135, 56, 0},
      {11, 80, 0, 1},     {11, 81, 0, 0},     {11, 97, 0, 0},     {11, 114, 0, 0},
      {11, 115, 0, 2},    {11, 295, 0, 0},    {11, 315, 120, 3},  {11, 475, -120, 3},
      {11, 0, 121, 0},
      {14, 85, 20, 1},    {14, 85, 21, 0},    {14, 95, 0, 0},     {14, 105, -100, 2},
      {14, 105, -101, 0}, {14, 265, 40, 2},   {14, 272, 0, 0},    {14, 280, 30, 3},
      {14, 280, 31, 0},   {14, 440, -110, 3}, {14, 0, -121, 0},   {14, 185, 30, 2},
      {14, 0, 30, 0},
  };
  for (int n : {10, 11, 14}) {
    OnePictureGame g;
    g.enter(n);
    ChoicePicture* p = g.picture();
    ASSERT_NE(p, nullptr);
    for (const PointCase& c : cases) {
      if (c.short_number != n) continue;
      EXPECT_EQ(p->choice_at(g.px(c.dx), g.py(c.dy)), c.choice)
          << "short " << n << " at (" << c.dx << ", " << c.dy << ")";
    }
  }
}

// Checks the same edge through a real tap, so the stored number and colour are covered as well as
// choice_at().
TEST(OnePictureRectangles, ATapOnTheSharedEdgeChoosesTheLeftPacket) {
  OnePictureGame g;
  g.enter(10);
  ASSERT_TRUE(g.step_until_playable());
  g.tap_offset(75, 0);
  EXPECT_EQ(g.picture()->num, 1);
  EXPECT_EQ(g.picture()->col, g.picture()->col_1);
}

TEST(OnePictureRectangles, TheWholeSceneSquareTakesTheTouch) {
  OnePictureGame g;
  g.enter(11);
  const tc::HitRect r = g.picture()->mt_bbox();
  const double s = global.g_scale, gx = framework_global().g_x, gy = framework_global().g_y;
  EXPECT_NEAR(r.left, gx - 320 * s, 1e-6);
  EXPECT_NEAR(r.right, gx + 320 * s, 1e-6);
  EXPECT_NEAR(r.top, gy - 320 * s, 1e-6);
  EXPECT_NEAR(r.bottom, gy + 320 * s, 1e-6);
  // A fixed number, because the checks above use the same globals as the picture and would still
  // hold if the centre or scale moved.
  EXPECT_NEAR(r.top, 280, 1e-6) << "the square's top edge";
}

}  // namespace
}  // namespace game::test
