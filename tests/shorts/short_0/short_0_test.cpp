// Short 0, the door and its queue, played headless in the full framework.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "curriculum/colour_table.h"
#include "curriculum/short_rooms.h"
#include "curriculum/short_task.h"
#include "platform/runtime/real.h"
#include "platform/skeleton/skeleton_instance.h"
#include "shorts/common/sounds.h"
#include "shorts/short_0/short_0.h"
#include "tests/curriculum/framework/framework_fixture.h"

namespace game::test {
namespace {

// Plays the door queue through presses on two buttons and checks what the controller, the people,
// the guard and the score make of them. A test that answers runs start, then to_task, then dress
// to fix the colours, then answer or decide for one person after another; the colours come first
// because the outcome depends on whoever stands at the door. A press gives its sound at once, but
// the controller counts it when the button's nine-frame dip ends, and the buttons stay locked
// until the queue has moved up.
constexpr const char* kRight = "snd_right_answer";

// Gives the tests a game with the short rooms registered and brief names for what they look at.
// The accessors ask the controller anew at each call, because a room change brings new objects and
// a person who has gone reads as null.
class Short0 : public ::testing::Test {
 protected:
  Short0() { add_short_rooms(g.world()); }

  // Can be called again in the same game: the first entry goes through g.start, a later one
  // through a room change that one step carries out. The restart flag is set before the room is
  // entered, since the scene is built differently for a replay.
  void start(int restart = 0) {
    global.is_game_restart = restart;
    if (g.world().current_room() == rm_short(0)) {
      g.world().goto_room(rm_short(0));
      g.step();
    } else {
      g.start(rm_short(0));
    }
    ASSERT_NE(c(), nullptr);
  }
  // Until alarm 8 has made the buttons take presses.
  void to_task() {
    ASSERT_TRUE(g.step_until_open());
    ASSERT_TRUE(g.step_until([&] { return yes()->mt_enable == 1 && c()->alarm[kAlarmIdleHint] > 0; }, 1200));
  }
  // The queue in these colours, by place: target (T) or another colour (o).
  void dress(const std::string& pattern) {
    for (int i = 0; i < kShort0People; ++i)
      person(i)->col = pattern[static_cast<size_t>(i)] == 'T' ? global.short_color : kRed;
  }
  // A tap on yes or no and its dip: the controller has the answer afterwards.
  void answer(bool let_in) {
    g.tap_on(let_in ? *yes() : *no());
    g.step(9);
  }
  // Answers and waits until the next person stands at the door (or the last has gone).
  void decide(bool let_in) {
    const int before = c()->cnt;
    answer(let_in);
    ASSERT_EQ(c()->cnt, before + 1);
    // The fifth decision has nobody after it, so there is no reopening of the buttons to wait for.
    if (c()->cnt < kShort0People) {
      ASSERT_TRUE(g.step_until([&] { return yes()->mt_enable == 1; }, 600));
    }
  }

  obj_short_0_contr* c() { return g.controller<obj_short_0_contr>(); }
  obj_short_0_item* person(int place) { return c()->person(place); }
  obj_short_choice_btn* yes() { return c()->yes_btn.get(); }
  obj_short_choice_btn* no() { return c()->no_btn.get(); }
  double s() const { return global.g_scale; }
  double gx() const { return framework_global().g_x; }
  double gy() const { return framework_global().g_y; }
  // Looks through the sounds played since the last clear_played, so it also finds one that has
  // already ended.
  bool played(const std::string& asset) {
    const auto& p = g.audio().played();
    return std::find(p.begin(), p.end(), asset) != p.end();
  }

  FrameworkGame g;
};

TEST_F(Short0, SceneHasAGuardTwoButtonsAndFivePeopleInTheirColours) {
  for (int restart : {0, 1}) {
    SCOPED_TRACE(restart);
    global.short_color = kGreen;
    global.short_color_name = "green";
    start(restart);
    EXPECT_EQ(c()->name, "face_control");
    EXPECT_DOUBLE_EQ(c()->koef, 1.3);
    EXPECT_DOUBLE_EQ(c()->f_koef, 0);
    EXPECT_EQ(c()->intro_line, "shorts_g0_p1_green");

    ASSERT_EQ(c()->colors_list.size(), 5u);
    for (int i = 0; i < kShort0People; ++i) {
      SCOPED_TRACE(i);
      obj_short_0_item* p = person(i);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->col, c()->colors_list[static_cast<size_t>(i)]);
      // Places lie 110 scaled units apart to the left: at scale 1 the five stand at g_x minus 35,
      // 145, 255, 365 and 475.
      EXPECT_DOUBLE_EQ(p->x, gx() - 35 * s() - 110 * s() * i);
      EXPECT_DOUBLE_EQ(p->y, gy() + 160 * s());
      EXPECT_EQ(p->depth, -1);
      EXPECT_DOUBLE_EQ(p->image_speed, 0) << "still until the canvas has opened";
      EXPECT_EQ(p->animation() == "jump", i >= 3) << "the hidden two wait to jump in";
      const tc::Skeleton* sk = tc::skeleton_of(*p);
      ASSERT_NE(sk, nullptr);
      // The slot numbers skip 2: places 0 to 4 use slot1, slot3, slot4, slot5 and slot6.
      const std::string slot = "slot" + std::to_string(i == 0 ? 1 : i + 2);
      EXPECT_EQ(sk->slot_colour(slot), p->col) << slot;
    }
    tc::Instance* gd = c()->guard.get();
    ASSERT_NE(gd, nullptr);
    EXPECT_DOUBLE_EQ(gd->x, gx() + 170 * s());
    EXPECT_DOUBLE_EQ(gd->y, gy() + 150 * s());
    EXPECT_EQ(gd->depth, -2);

    struct Btn {
      obj_short_choice_btn* b;
      int correct;
      double dx;
    };
    for (const Btn& k : {Btn{no(), 0, -210}, Btn{yes(), 1, 210}}) {
      ASSERT_NE(k.b, nullptr);
      EXPECT_EQ(k.b->correct, k.correct);
      EXPECT_DOUBLE_EQ(k.b->x, gx() + k.dx * s());
      EXPECT_DOUBLE_EQ(k.b->y, gy() + 250 * s());
      EXPECT_EQ(k.b->depth, -3);
      EXPECT_EQ(k.b->mt_enable, restart) << "a replay's buttons take presses from the start";
    }
    obj_short_hand_help* h = g.hand();
    ASSERT_NE(h, nullptr);
    EXPECT_DOUBLE_EQ(h->image_xscale, s());
    EXPECT_DOUBLE_EQ(h->image_yscale, -s());
    EXPECT_TRUE(g.audio().is_playing(g.audio().lookup(snd_short_0_ambient)));
    EXPECT_EQ(g.analytics_count("shorts", R"({"game_dumps":{"face_control":"enter"}})"), 1)
        << "one report for the first game, none for the replay";
  }
}

TEST_F(Short0, EveryQueueHasTwoTargetsOneOfThemAmongTheFirstThree) {
  global.short_color = kGreen;
  for (int run = 0; run < 40; ++run) {
    start(run % 2);
    const std::vector<int>& l = c()->colors_list;
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(std::count(l.begin(), l.end(), kGreen), 2) << run;
    // Two targets in five places can lie in ten ways; this rules out just one, targets in places 3
    // and 4, both behind the visible three.
    EXPECT_GE(std::count(l.begin(), l.begin() + 3, kGreen), 1) << run;
  }
}

TEST_F(Short0, TheIntroStartsTheFirstThreeAndTheTaskLineOpensTheButtons) {
  start();
  ASSERT_TRUE(g.step_until_open());
  ASSERT_TRUE(g.step_until([&] { return c()->is_bar_show == 1; }, 60));
  for (int i = 0; i < kShort0People; ++i)
    EXPECT_DOUBLE_EQ(person(i)->image_speed, i < 3 ? 1 : 0) << i;
  // This test sets no colour, so it relies on blue being the colour the game starts with.
  EXPECT_EQ(g.hand()->help_snd, "shorts_g0_p1_blue");
  EXPECT_EQ(yes()->mt_enable, 0);
  ASSERT_TRUE(g.step_until([&] { return yes()->mt_enable == 1; }, 1200));
  EXPECT_EQ(no()->mt_enable, 1);
  EXPECT_NEAR(c()->alarm[kAlarmIdleHint], 12 * 60, 1);
}

TEST_F(Short0, ThePressSoundsRightOrWrongAtOnceAndTheAnswerComesAfterTheDip) {
  struct Case {
    char at_door;
    bool let_in;
    const char* sound;
  };
  for (const Case& k : {Case{'T', true, kRight}, Case{'o', true, snd_wrong_answer},
                        Case{'o', false, kRight}, Case{'T', false, snd_wrong_answer}}) {
    SCOPED_TRACE(std::string(1, k.at_door) + (k.let_in ? " yes" : " no"));
    start();
    to_task();
    dress(std::string(1, k.at_door) + "TooT");
    g.audio().clear_played();
    g.tap_on(k.let_in ? *yes() : *no());
    g.step();
    EXPECT_TRUE(played(k.sound));
    EXPECT_EQ(c()->cnt, 0) << "the controller hears of it when the dip ends";
    EXPECT_EQ((k.let_in ? no() : yes())->mt_enable, 0) << "the other button is locked";
    // One frame has passed since the tap, so these eight complete the dip of nine.
    g.step(8);
    EXPECT_EQ(c()->cnt, 1);
    // Compared as strings, since two const char pointers would compare addresses, not text.
    EXPECT_EQ(person(0)->correct_answer, std::string(k.sound) == kRight ? 1 : 0);
    EXPECT_EQ(c()->guard->animation(), k.let_in ? "s_pass" : "s_refusal");
    EXPECT_EQ(person(0)->animation(), k.let_in ? "passage" : "leave");
    EXPECT_TRUE(played(k.let_in ? snd_short_0_pass : snd_short_0_leave));
  }
}

TEST_F(Short0, TheQueueMovesUpOnePlaceAndOnlyThenTakesTheNextAnswer) {
  start();
  to_task();
  dress("oTToT");
  // Taken before the answer, so that the later checks measure a move of one place, 110 scaled
  // units.
  const double x1 = person(1)->x, x3 = person(3)->x, x4 = person(4)->x;
  answer(false);
  EXPECT_EQ(yes()->mt_enable, 0);
  EXPECT_EQ(person(0)->depth, -3) << "walks away in front of the others";
  ASSERT_TRUE(g.step_until([&] { return person(0) == nullptr; }, 300));
  EXPECT_EQ(person(1)->stage, obj_short_0_item::walking);
  EXPECT_EQ(person(1)->animation(), "step");
  EXPECT_DOUBLE_EQ(person(1)->move_to, x1 + 110 * s());
  EXPECT_DOUBLE_EQ(person(3)->x, x3 + 110 * s()) << "the hidden ones move at once";
  EXPECT_DOUBLE_EQ(person(4)->x, x4 + 110 * s());
  EXPECT_DOUBLE_EQ(person(3)->image_speed, 1) << "the next one jumps in";
  EXPECT_DOUBLE_EQ(person(4)->image_speed, 0);
  EXPECT_TRUE(played(snd_short_0_jump));
  EXPECT_EQ(yes()->mt_enable, 0) << "no answers while the queue walks";
  ASSERT_TRUE(g.step_until([&] { return yes()->mt_enable == 1; }, 60));
  EXPECT_EQ(person(1)->stage, obj_short_0_item::standing);
  EXPECT_EQ(person(1)->animation(), "idle");
  EXPECT_GE(person(1)->x, x1 + 110 * s());
  EXPECT_EQ(no()->mt_enable, 1);
}

// Decisions by place: Y/N right, y/n wrong.
struct Round {
  const char* queue;
  const char* decisions;
  // Each right decision adds 1.3 / 5 = 0.26 and each wrong one takes 0.26, but a wrong yes stops
  // at zero while a wrong no may go below. In the third round the first decision gives -0.26, and
  // four right ones then bring 0.78.
  double score;
  // Counts the targets let in, so a right refusal adds to the score but not here.
  int gauge;
  const char* result;  // the end-of-game report
};

class Short0Round : public Short0, public ::testing::WithParamInterface<Round> {};

TEST_P(Short0Round, ScoreAndGaugeFollowTheDecisions) {
  const Round& r = GetParam();
  global.shorts_map.colors[0].col_learn_prog = 0.5;
  g.save_record();
  start();
  to_task();
  dress(r.queue);
  for (int i = 0; i < kShort0People; ++i) {
    SCOPED_TRACE(i);
    const char d = r.decisions[i];
    decide(d == 'Y' || d == 'y');
  }
  EXPECT_NEAR(c()->f_koef, r.score, 1e-9);
  EXPECT_EQ(c()->correct_answ_cnt, r.gauge);
  EXPECT_EQ(g.hand(), nullptr) << "the hand and bear go with the fifth decision";
  EXPECT_EQ(g.bear(), nullptr);
  ASSERT_TRUE(g.step_until([&] { return c()->finish_g == 1; }, 600));
  EXPECT_EQ(yes()->game_finish, 1);
  EXPECT_EQ(no()->game_finish, 1);
  EXPECT_EQ(g.panel()->game_finish, 1);
  // Above zero the progress moves up by an eighth of the score, so 1.3 gives 0.6625; at zero it
  // drops by 0.0875 to 0.4125. The margin of 1e-9 lets a sum that ends a rounding error above zero
  // count as zero.
  const double learned = r.score > 1e-9 ? 0.5 + 0.5 * 0.25 * r.score : 0.5 - 0.5 * 0.25 * 0.7;
  EXPECT_NEAR(global.shorts_map.colors[0].col_learn_prog, learned, 1e-9)
      << "the score moves the progress against the weight 1.3";

  g.tap_on(*g.first<obj_short_btn_back>());
  ASSERT_TRUE(g.step_until_room(rm_menu, 30));
  const std::string report =
      std::string(R"({"game_progress":{"face_control":")") + r.result + "\"}}";
  EXPECT_EQ(g.analytics_count("shorts", report), 1) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, Short0Round,
    ::testing::Values(Round{"ToToo", "YNYNN", 1.3, 2, "1"},     // all right
                      Round{"oTooT", "yYNNY", 1.04, 2, "0.5"},  // a wrong yes first costs nothing
                      Round{"TooTo", "nNNYN", 0.78, 1, "0.5"},  // a wrong no goes below zero
                      Round{"TooTo", "NNNNN", 0.26, 0, "0.5"},  // refusals never fill the gauge
                      Round{"oTToo", "yyyyy", 0, 2, "0"}));     // wrong yeses stop at zero

TEST_F(Short0, AWrongYesForTheLastPersonEndsTheGameOnlyWhenTheyAreThrownOut) {
  start();
  to_task();
  dress("TToTo");
  for (bool let_in : {true, true, false, false}) decide(let_in);
  answer(true);
  obj_short_0_item* last = person(4);
  ASSERT_NE(last, nullptr);
  ASSERT_TRUE(g.step_until([&] { return last->stage == obj_short_0_item::thrown_out; }, 300));
  EXPECT_EQ(last->animation(), "throwable");
  EXPECT_DOUBLE_EQ(last->x, gx() - 320 * s());
  EXPECT_TRUE(played(snd_short_0_thrown));
  EXPECT_EQ(c()->finish_g, 0) << "not while the fifth person is on the scene";
  ASSERT_TRUE(g.step_until([&] { return person(4) == nullptr; }, 300));
  // The controller gets one more frame to see that the place is empty before it must have ended
  // the game.
  g.step();
  EXPECT_EQ(c()->finish_g, 1);
}

TEST_F(Short0, IdleHintPointsAtTheRightButtonAndStopsAfterTheLastDecision) {
  struct Case {
    char at_door;
    int hint;
    double dx, xscale, angle;
  };
  for (const Case& k : {Case{'T', 0, 210, 1, 38}, Case{'o', 1, -210, -1, -38}}) {
    SCOPED_TRACE(k.at_door);
    start();
    to_task();
    dress(std::string(1, k.at_door) + "TooT");
    g.step(c()->alarm[kAlarmIdleHint]);
    obj_short_hand_help* h = g.hand();
    EXPECT_EQ(c()->hint, k.hint);
    EXPECT_TRUE(h->shown());
    EXPECT_EQ(h->help_snd, "shorts_g0_p1_blue_2");
    EXPECT_DOUBLE_EQ(h->x, gx() + k.dx * s());
    EXPECT_DOUBLE_EQ(h->y, gy() + 250 * s());
    EXPECT_DOUBLE_EQ(h->image_xscale, k.xscale * s());
    EXPECT_DOUBLE_EQ(h->image_angle, k.angle);
    EXPECT_EQ(c()->alarm[kAlarmIdleHint], 14 * 60);
  }
  // The last case of the loop answered nobody, so the queue is still whole and can be dressed
  // again.
  dress("TTooo");
  for (bool let_in : {true, true, false, false, false}) decide(let_in);
  EXPECT_GT(c()->alarm[kAlarmIdleHint], 0) << "the button still arms it";
  // 780 frames outlast a timer of 12 seconds, 720 frames. A hint would have armed the alarm again
  // with 840, so -1 shows that it ran out without one; hint keeps the 1 left by the loop's second
  // case.
  g.step(13 * 60);
  EXPECT_EQ(c()->hint, 1) << "no hint once every decision is made";
  EXPECT_EQ(c()->alarm[kAlarmIdleHint], -1);
}

}  // namespace
}  // namespace game::test
