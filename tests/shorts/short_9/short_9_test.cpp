// Short 9, the pop-it, played as a child plays it: the board, target and other pops, the
// score with any number of wrong pops, the idle hint's rhythm and a replay.
#include <map>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "curriculum/learning.h"
#include "curriculum/short_rooms.h"
#include "platform/gfx/null_renderer.h"
#include "shell/sprites.h"
#include "shorts/short_9/short_9.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

// Plays the pop-it board with real taps and checks its layout, the running score, the hint's
// rhythm and what happens after the end. Each test calls enter first, which fills in the
// controller pointer the other helpers read, and a first game then waits until the bubbles take
// presses. A tap lasts two frames, and the frame counts in the tests include them. A target bubble
// adds 1.3 / 6 to the score and another colour takes the same away, so six targets without a
// mistake give 1.3.
class PopIt : public ::testing::Test {
 protected:
  PopIt() { add_short_rooms(g.world()); }

  void enter() {
    g.start(rm_short(9));
    c = g.controller<obj_short_9_contr>();
    ASSERT_NE(c, nullptr);
  }
  // The first bubble stands for the board here. On a replay it is enabled from the start, so this
  // returns without stepping.
  bool step_until_playable() {
    return g.step_until([&] { return c->bubbles[0]->mt_enable == 1; }, 60 * 30);
  }
  // The pointers are borrowed from the controller's list and keep its order, so they last only as
  // long as the room's bubbles do. Popped bubbles stay in the result.
  std::vector<obj_short_9_pop_it*> bubbles(bool target) {
    std::vector<obj_short_9_pop_it*> out;
    for (auto& b : c->bubbles)
      if (b->is_target() == target) out.push_back(b.get());
    return out;
  }
  void pop(obj_short_9_pop_it& b) { g.tap(0, b.x, b.y); }
  // Looks at the voice records alive now, not at a history, so it has to be called while the
  // praise still exists. The whole name must match, with a number from 1 to 4.
  bool praised() {
    static const std::regex praise("shorts_inspiration_[1-4]");
    bool found = false;
    g.world().for_each<obj_fsnd>([&](obj_fsnd& f) {
      found = found || std::regex_match(f.name, praise);
    });
    return found;
  }

  FrameworkGame g;
  obj_short_9_contr* c = nullptr;
};

TEST_F(PopIt, TheBoardHoldsSixTargetsAndThreeOtherColoursInFiveRows) {
  enter();
  const double s = global.g_scale, gx = framework_global().g_x, gy = framework_global().g_y;
  // Row by row: y offset and the x offsets of its bubbles.
  const std::vector<std::pair<double, std::vector<double>>> rows{
      {-220, {-122, 0, 122}},
      {-110, {-182, -60, 62, 184}},
      {0, {-244, -122, 0, 122, 244}},
      {110, {-182, -60, 62, 184}},
      {220, {-122, 0, 122}}};
  // Runs on across the rows, whose lengths 3, 4, 5, 4 and 3 make 19 bubbles. Index 3, for example,
  // is the first of the second row, at -182 and -110 scaled units from g_x and g_y.
  size_t i = 0;
  for (const auto& [dy, xs] : rows) {
    for (double dx : xs) {
      obj_short_9_pop_it* b = c->bubbles[i].get();
      ASSERT_NE(b, nullptr);
      EXPECT_NEAR(b->x, gx + dx * s, 1e-6) << "bubble " << i;
      EXPECT_NEAR(b->y, gy + dy * s, 1e-6) << "bubble " << i;
      EXPECT_EQ(b->col, c->colors_list[i]) << "bubbles take the list in order";
      EXPECT_EQ(b->depth, -2);
      EXPECT_EQ(b->mt_enable, 0);
      ++i;
    }
  }
  EXPECT_EQ(i, 19u);
  std::map<int, int> counts;
  for (int col : c->colors_list) ++counts[col];
  EXPECT_EQ(counts[global.short_color], 6);
  // With the six targets taken out, 13 bubbles remain in three colours. Comparing only the group
  // sizes 4, 4 and 5 leaves open which colours were drawn and which of them got five.
  counts.erase(global.short_color);
  std::multiset<int> others;
  for (const auto& [col, k] : counts) {
    EXPECT_NE(col, kBlack);
    EXPECT_NE(col, kGrey);
    others.insert(k);
  }
  EXPECT_EQ(others, (std::multiset<int>{4, 4, 5}));
  ASSERT_TRUE(step_until_playable());
  EXPECT_NEAR(c->alarm[kAlarmIdleHint], 10 * 60, 2) << "direct start: the first hint 10 seconds on";
  EXPECT_EQ(g.first<obj_shorts_repeat_task_btn>()->intro_fin, 1);
  EXPECT_EQ(c->is_bar_show, 1);
}

TEST_F(PopIt, AnOtherBubbleCostsASixthEachTimeItIsPoppedAfterSpringingBack) {
  enter();
  ASSERT_TRUE(step_until_playable());
  obj_short_9_pop_it& w = *bubbles(false)[0];
  pop(w);
  // The score may fall below zero: the first wrong pop gives about -0.217 and the second about
  // -0.433. Nothing is cut off at zero while the game runs.
  EXPECT_NEAR(c->f_koef, -1.3 / 6, 1e-9);
  EXPECT_EQ(w.mt_enable, 0);
  EXPECT_EQ(w.sprite_index, named_picture("spr_short_9_pop_it_down"));
  pop(w);
  EXPECT_NEAR(c->f_koef, -1.3 / 6, 1e-9) << "a pressed bubble takes no touch";
  // The bubble takes touches again only once it has sprung back, so the same one can cost points
  // repeatedly.
  ASSERT_TRUE(g.step_until([&] { return w.mt_enable == 1; }, 60));
  EXPECT_EQ(w.sprite_index, named_picture("spr_short_9_pop_it_up"));
  EXPECT_TRUE(g.audio().is_playing(g.audio().find("snd_short_9_spring")));
  pop(w);
  EXPECT_NEAR(c->f_koef, -2 * 1.3 / 6, 1e-9);
  EXPECT_EQ(c->first_press, 0) << "pops leave the hint alone";
  EXPECT_EQ(c->correct_answ_cnt, 0);
}

TEST_F(PopIt, APoppedTargetBubbleFadesAndCannotBePoppedAgain) {
  enter();
  ASSERT_TRUE(step_until_playable());
  obj_short_9_pop_it& t = *bubbles(true)[0];
  pop(t);
  EXPECT_EQ(t.done, 1);
  EXPECT_EQ(c->correct_answ_cnt, 1);
  EXPECT_NEAR(c->f_koef, 1.3 / 6, 1e-9);
  // The tap's two frames were the first two of the second.
  g.step(57);
  // Two frames of the tap and these 57 make 59, one short of the full second.
  EXPECT_EQ(t.hide, 0) << "it stays pressed for a second";
  EXPECT_DOUBLE_EQ(t.image_alpha, 1);
  // The fade starts in the frame of the second's end and takes ten frames.
  g.step();
  EXPECT_EQ(t.hide, 1);
  EXPECT_NEAR(t.image_alpha, 0.9, 1e-9);
  g.step(8);
  // Eight more frames take the alpha from 0.9 to about 0.1, so the bubble is still faintly visible
  // and the next frame is the tenth and last.
  EXPECT_GT(t.image_alpha, 0);
  g.step();
  // Compared with zero, this check forgives practically no rounding, so the fade has to end on
  // zero itself and not on the tiny remainder that ten steps of 0.1 can leave.
  EXPECT_DOUBLE_EQ(t.image_alpha, 0);
  g.step(60);
  pop(t);
  EXPECT_EQ(t.mt_enable, 0);
  EXPECT_EQ(c->correct_answ_cnt, 1);
  EXPECT_NEAR(c->f_koef, 1.3 / 6, 1e-9);
}

// w wrong pops, then the six target bubbles: the score, the progress and the report.
struct ScoreCase {
  // Number of wrong pops made before the targets, each on a different bubble.
  int wrong;
  const char* report;
};

class PopItScore : public PopIt, public ::testing::WithParamInterface<ScoreCase> {};

// Three wrong pops leave 1.3 * 3 / 6 = 0.65, reported as 0.65 / 1.3 = 0.5. Seven leave about
// -0.217, which stays negative in f_koef but is reported as 0.
TEST_P(PopItScore, TheSixthTargetBubbleEndsTheGameWithWhatTheWrongPopsLeft) {
  const ScoreCase k = GetParam();
  enter();
  ASSERT_TRUE(step_until_playable());
  // Read before the first pop, because the end of the game overwrites the progress this value is
  // compared with.
  const double before = global.shorts_map.colors[0].col_learn_prog;
  std::vector<obj_short_9_pop_it*> others = bubbles(false);
  // Each wrong pop takes a fresh bubble, since one that is still pressed would ignore the tap. The
  // board has 13 of them, enough for the seven of the largest case.
  for (int i = 0; i < k.wrong; ++i) pop(*others[static_cast<size_t>(i)]);
  std::vector<obj_short_9_pop_it*> targets = bubbles(true);
  for (size_t i = 0; i < 5; ++i) pop(*targets[i]);
  EXPECT_EQ(c->finish_g, 0);
  ASSERT_NE(g.hand(), nullptr);
  pop(*targets[5]);
  EXPECT_EQ(c->finish_g, 1) << "the game ends the moment the sixth is popped";
  EXPECT_EQ(g.hand(), nullptr);
  EXPECT_EQ(g.bear(), nullptr);
  EXPECT_EQ(c->is_bar_show, 0);
  const double score = 1.3 * (6 - k.wrong) / 6;
  EXPECT_NEAR(c->f_koef, score, 1e-9);
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, learned_progress(before, score, 1.3),
              1e-9);
  EXPECT_TRUE(praised()) << "this short always praises";
  for (auto& b : c->bubbles) EXPECT_EQ(b->mt_enable, 0);

  // The result is looked for only after the back button has led to the menu.
  g.tap_on(*g.first<obj_short_btn_back>());
  ASSERT_TRUE(g.step_until_room(rm_menu, 30));
  EXPECT_EQ(g.analytics_count("shorts", std::string(R"({"game_progress":{"color_popit":")") +
                                            k.report + "\"}}"),
            1);
}

INSTANTIATE_TEST_SUITE_P(WrongPops, PopItScore,
                         ::testing::Values(ScoreCase{0, "1"}, ScoreCase{3, "0.5"},
                                           ScoreCase{6, "0"}, ScoreCase{7, "0"}),
                         [](const auto& info) { return "wrong_" + std::to_string(info.param.wrong); });

TEST_F(PopIt, TheIdleHintComesEvery14SecondsAtTheFirstUnpoppedTarget) {
  enter();
  global.sound = 0;
  ASSERT_TRUE(step_until_playable());
  const double s = global.g_scale;
  const FrameworkGlobals& fw = framework_global();
  std::vector<obj_short_9_pop_it*> targets = bubbles(true);
  for (int hint = 0; hint < 2; ++hint) {
    obj_short_9_pop_it& t = *targets[static_cast<size_t>(hint)];
    // Fifteen seconds cover both waits: up to 10 for the first hint and at most 14 for the second.
    ASSERT_TRUE(g.step_until([&] { return g.hand()->shown(); }, 15 * 60));
    EXPECT_EQ(c->alarm[kAlarmIdleHint], 14 * 60);
    obj_short_hand_help* h = g.hand();
    EXPECT_DOUBLE_EQ(h->x, t.x);
    EXPECT_DOUBLE_EQ(h->y, t.y);
    EXPECT_EQ(h->help_snd, "shorts_g9_p1_blue");
    // The hand is mirrored for bubbles at or beyond the centre lines. The small tolerance keeps a
    // bubble in the middle column or row, whose offset is 0, from changing sides through rounding.
    EXPECT_DOUBLE_EQ(h->image_xscale, t.x >= fw.g_x - 1e-6 ? -s : s);
    EXPECT_DOUBLE_EQ(h->image_yscale, t.y >= fw.g_y - 1e-6 ? -s : s);
    // Popping the hinted bubble neither hides the hand nor moves the timer.
    const int left = c->alarm[kAlarmIdleHint];
    pop(t);
    // The two frames of the tap are all the timer has lost.
    EXPECT_EQ(c->alarm[kAlarmIdleHint], left - 2);
    EXPECT_EQ(c->first_press, 0);
    // The hand must be gone before the next round, or its wait for a shown hand would end on the
    // old hint.
    ASSERT_TRUE(g.step_until([&] { return !g.hand()->shown(); }, 120));
  }
}

TEST_F(PopIt, TheBoardIsDrawnUnderBubblesTintedInTheirColours) {
  enter();
  ASSERT_TRUE(g.step_until_open());
  g.renderer().set_recording(true);
  g.renderer().clear_calls();
  g.step();
  const int board = named_picture("spr_short_9_bg");
  const int up = named_picture("spr_short_9_pop_it_up");
  int board_at = -1, first_bubble_at = -1, i = 0;
  std::multiset<int> tints;
  for (const tc::DrawCall& d : g.renderer().calls()) {
    // Only the first draw of each picture is kept, so the comparison after the loop shows that the
    // board comes before all the bubbles. A bubble never drawn leaves -1 and fails it too.
    if (d.picture == board && board_at < 0) board_at = i;
    if (d.picture == up) {
      if (first_bubble_at < 0) first_bubble_at = i;
      tints.insert(static_cast<int>(d.colour));
    }
    ++i;
  }
  ASSERT_GE(board_at, 0);
  EXPECT_LT(board_at, first_bubble_at);
  EXPECT_EQ(tints, std::multiset<int>(c->colors_list.begin(), c->colors_list.end()));
}

TEST_F(PopIt, AReplayTakesPopsAtOnceAndSendsNoEnter) {
  // Has to be set before the room is entered, as the bubbles are already enabled when enter
  // returns.
  global.is_game_restart = 1;
  enter();
  EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"color_popit":"enter"}})"), 0);
  for (auto& b : c->bubbles) EXPECT_EQ(b->mt_enable, 1);
  ASSERT_TRUE(g.step_until_open());
  pop(*bubbles(true)[0]);
  EXPECT_EQ(c->correct_answ_cnt, 1);
}

TEST_F(PopIt, ABubbleThatSpringsBackAfterTheEndStaysOutOfPlay) {
  enter();
  ASSERT_TRUE(step_until_playable());
  std::vector<obj_short_9_pop_it*> targets = bubbles(true);
  for (size_t i = 0; i < 5; ++i) pop(*targets[i]);
  obj_short_9_pop_it& w = *bubbles(false)[0];
  // Popped just before the last target, so this bubble is still down when the game ends and
  // springs back afterwards, when it must not be enabled again.
  pop(w);
  pop(*targets[5]);
  ASSERT_EQ(c->finish_g, 1);
  const double final_score = c->f_koef;
  ASSERT_TRUE(g.step_until([&] { return w.sprite_index == named_picture("spr_short_9_pop_it_up"); },
                           60));
  EXPECT_EQ(w.mt_enable, 0);
  pop(w);
  EXPECT_DOUBLE_EQ(c->f_koef, final_score);
}

}  // namespace
}  // namespace game::test
