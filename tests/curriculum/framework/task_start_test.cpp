// The three task starts of alarm 8 against the first-press and restart flags, the idle hint's
// stops, and the answer buttons.
#include <gtest/gtest.h>

#include "curriculum/short_task.h"
#include "platform/gfx/renderer.h"
#include "tests/curriculum/framework/framework_fixture.h"
#include "tests/curriculum/framework/test_short.h"

namespace game::test {
namespace {

// The first three fields are the input: the form of the start, whether this is a replay, and
// whether the player has already pressed something. The five flags after them are the expected
// outcome.
struct StartCase {
  TaskStart form;
  bool restart, pressed;
  // What alarm 8 does: plays the task line, enables the items, arms the idle hint, brings
  // the repeat-task button at once, lets the bear go at once.
  bool line, enables, arms, repeat_now, bear_goes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StartCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StartCase& k, std::ostream* os) {
  *os << "form " << static_cast<int>(k.form) << (k.restart ? " restart" : "")
      << (k.pressed ? " pressed" : "");
}

// The fixture registers the room but does not enter it, because each case must set the restart
// flag before the room is built.
class TaskStarts : public ::testing::TestWithParam<StartCase> {
 protected:
  TaskStarts() {
    g.add_short(kTestShort, obj_test_short_contr::kind_info());
    g.record_lines();
  }
  FrameworkGame g;
};

TEST_P(TaskStarts, AlarmEightDoesWhatItsFormAndTheFlagsSay) {
  const StartCase& k = GetParam();
  global.is_game_restart = k.restart ? 1 : 0;
  g.start(rm_short(kTestShort));
  auto* c = g.controller<obj_test_short_contr>();
  // The form and the lines are set after the room exists but before the canvas opens, so the intro
  // already finds its line empty and no voice from it disturbs the count below.
  c->task_start = k.form;
  c->task_line = "task";
  c->intro_line = "";
  ASSERT_TRUE(g.step_until_open());
  g.step();  // the intro (alarm 9); the test drives alarm 8 itself
  c->first_press = k.pressed ? 1 : 0;
  // An alarm set to 1 fires in the next step, so the checks see the state right after alarm 8.
  c->alarm[kAlarmTaskStart] = 1;
  g.step();
  auto* repeat = g.first<obj_shorts_repeat_task_btn>();
  // Both sides are booleans, so a false in the table is checked as strictly as a true: an outcome
  // that should not happen fails the case.
  EXPECT_EQ(g.world().count(obj_fsnd::kind_info()) == 1, k.line);
  EXPECT_EQ(c->enabled_calls == 1, k.enables);
  EXPECT_EQ(c->alarm[kAlarmIdleHint] > 0, k.arms);
  EXPECT_EQ(repeat->intro_fin == 1, k.repeat_now);
  EXPECT_EQ(g.hand()->talk_end_bear == 1, k.bear_goes);
  if (k.form == TaskStart::task_line) {
    // The end of the task line lets the bear go and brings the repeat-task button.
    ASSERT_TRUE(
        g.step_until([&] { return g.world().count(obj_fsnd::kind_info()) == 0; }, 90));
    EXPECT_EQ(repeat->intro_fin, 1);
    EXPECT_EQ(repeat->mt_enable, 1);
    // The bear takes the signal as it leaves, so either it is still there or the bear goes.
    const obj_shorts_bear* b = g.bear();
    EXPECT_TRUE(g.hand()->talk_end_bear == 1 || !b || b->state == 1 || b->state == 3 ||
                b->state == -1);
  }
}

// With task_line and direct, a replay skips enabling the items, and an earlier press also skips
// arming the idle hint. A press does not silence the task line, but it keeps direct from sending
// the bear off. The unconditional form enables the items whatever the flags say and never arms the
// hint, and none does nothing.
INSTANTIATE_TEST_SUITE_P(
    Forms, TaskStarts,
    ::testing::Values(
        StartCase{TaskStart::task_line, false, false, true, true, true, false, false},
        StartCase{TaskStart::task_line, true, false, true, false, true, false, false},
        StartCase{TaskStart::task_line, false, true, true, false, false, false, false},
        StartCase{TaskStart::direct, false, false, false, true, true, true, true},
        StartCase{TaskStart::direct, true, false, false, false, true, true, true},
        StartCase{TaskStart::direct, false, true, false, false, false, true, false},
        StartCase{TaskStart::unconditional, true, true, false, true, false, true, true},
        StartCase{TaskStart::none, false, false, false, false, false, false, false}));

TEST(TaskLineStart, ATaskLineRefusedForALouderLineStillBringsTheRepeatButton) {
  FrameworkGame g;
  g.add_short(kTestShort, obj_test_short_contr::kind_info());
  g.record_lines();
  g.start(rm_short(kTestShort));
  auto* c = g.controller<obj_test_short_contr>();
  c->task_start = TaskStart::task_line;
  c->task_line = "task";
  c->intro_line = "";
  ASSERT_TRUE(g.step_until_open());
  g.step();
  // The voice is taken before alarm 8 runs, so the task line never plays and its end cannot bring
  // the button. The start has to do that in the same frame.
  ASSERT_TRUE(snd_lfplay("louder", 5));
  c->alarm[kAlarmTaskStart] = 1;
  g.step();
  auto* repeat = g.first<obj_shorts_repeat_task_btn>();
  EXPECT_EQ(repeat->intro_fin, 1);
  EXPECT_EQ(repeat->mt_enable, 1);
  EXPECT_EQ(g.hand()->talk_end_bear, 1);
  EXPECT_EQ(c->enabled_calls, 1) << "the rest of the start goes on as ever";
}

class IdleHint : public ::testing::Test {
 protected:
  IdleHint() {
    g.add_short(kTestShort, obj_test_short_contr::kind_info());
    g.start(rm_short(kTestShort));
    EXPECT_TRUE(g.step_until_open());
    c = g.controller<obj_test_short_contr>();
  }
  FrameworkGame g;
  obj_test_short_contr* c = nullptr;
};

TEST_F(IdleHint, StopsWithoutRearmingOnceTheGameIsOverOrDecided) {
  // The first pass sets just the finished flag and the second just the full count of 2, so each
  // has to stop the hint by itself. An alarm of -1 is one that is not running.
  for (int variant = 0; variant < 2; ++variant) {
    c->finish_g = variant == 0 ? 1 : 0;
    c->cnt = variant == 1 ? 2 : 0;
    const int hints = c->hints;
    c->alarm[kAlarmIdleHint] = 1;
    g.step();
    EXPECT_EQ(c->hints, hints) << variant;
    EXPECT_EQ(c->alarm[kAlarmIdleHint], -1) << variant;
  }
  // The counter-check: with both conditions cleared the same alarm arms itself again for 14 * 60 =
  // 840 frames, so the stops above came from the flags.
  c->finish_g = 0;
  c->cnt = 0;
  c->alarm[kAlarmIdleHint] = 1;
  g.step();
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 14 * 60);
}

TEST_F(IdleHint, TaskLineStartWithTheDecisionCompleteDoesNothing) {
  c->task_start = TaskStart::task_line;
  c->task_line = "task";
  // A full count ends alarm 8 before any of its work: no items enabled, no idle hint armed, and no
  // repeat-task button.
  c->cnt = 2;
  c->alarm[kAlarmTaskStart] = 1;
  g.step();
  EXPECT_EQ(c->enabled_calls, 0);
  EXPECT_EQ(c->alarm[kAlarmIdleHint], -1);
  EXPECT_EQ(g.first<obj_shorts_repeat_task_btn>()->intro_fin, 0);
}

// A yes/no short: the answer buttons tell it the answer after their dip.
class obj_choice_test_contr : public obj_test_short_contr {
  TC_KIND(obj_choice_test_contr, obj_test_short_contr)

 public:
  // Indexed by the event number itself, so the yes and no events must be 0 and 1. A press on yes
  // shows up in answers[0].
  int answers[2] = {0, 0};
  int sounds = 0;
  bool allow = true;
  tc::Ref<obj_short_choice_btn> yes, no;

  void on_create() override {
    obj_test_short_contr::on_create();
    // The pass with 1 makes the yes button, 120 to the right of the controller, and the pass with
    // 0 the no button, 120 to the left.
    for (int correct : {1, 0}) {
      auto b = tc::create<obj_short_choice_btn>(x + (correct ? 120 : -120), 800, -10);
      // The button reports to the controller named here, both to ask whether a press is allowed
      // and to deliver the answer.
      b->par_id = tc::ref_cast<ShortController>(self());
      b->correct = correct;
      b->sprite_index = load_sprite("spr_test_choice", "UI/btn/close.png");
      // Closed to touches until the fixture turns both on, after the canvas has opened.
      b->mt_enable = 0;
      (correct ? yes : no) = b;
    }
  }
  // Events other than the two answers go on to the base class, which keeps the rest of the short
  // working.
  void on_user(int n) override {
    if (n == kUserAnswerYes || n == kUserAnswerNo)
      ++answers[n];
    else
      obj_test_short_contr::on_user(n);
  }
  // Asked before a press takes effect. With allow false the button neither dips nor sounds, and
  // the other button stays enabled.
  bool choice_press_allowed(const obj_short_choice_btn&) const override { return allow; }
  void choice_pressed(obj_short_choice_btn&) override { ++sounds; }
};

class ChoiceButtons : public ::testing::Test {
 protected:
  ChoiceButtons() {
    g.add_short(kTestShort, obj_choice_test_contr::kind_info());
    g.start(rm_short(kTestShort));
    EXPECT_TRUE(g.step_until_open());
    c = g.controller<obj_choice_test_contr>();
    c->yes->mt_enable = c->no->mt_enable = 1;
  }
  FrameworkGame g;
  obj_choice_test_contr* c = nullptr;
};

TEST_F(ChoiceButtons, SoundAtThePressAnswerAfterTheDipAndBothStayDisabled) {
  g.press(0, c->yes->x, c->yes->y);
  g.step();
  EXPECT_EQ(c->sounds, 1) << "the answer's sound comes at the press";
  EXPECT_EQ(c->no->mt_enable, 0) << "the other answer cannot be pressed meanwhile";
  g.release(0, c->yes->x, c->yes->y);
  g.step();
  g.tap(0, c->yes->x, c->yes->y);
  EXPECT_EQ(c->sounds, 1) << "a second press during the dip is ignored";
  // These four frames stop one short of the end of the dip: no answer has come yet, and the next
  // step delivers it.
  g.step(4);
  EXPECT_EQ(c->answers[0], 0);
  g.step();
  EXPECT_EQ(c->answers[0], 1) << "told when the nine-frame dip ends";
  EXPECT_EQ(c->answers[1], 0);
  EXPECT_EQ(c->first_press, 1);
  // The press arms the idle hint afresh, for 12 * 60 = 720 frames.
  EXPECT_EQ(c->alarm[kAlarmIdleHint], 12 * 60);
  EXPECT_EQ(c->yes->mt_enable, 0);
  EXPECT_EQ(c->no->mt_enable, 0);
  EXPECT_EQ(g.first<obj_short_btn_back>()->mt_enable, 1) << "other buttons are back";
}

TEST_F(ChoiceButtons, PressTheShortRefusesDoesNothingAtAll) {
  c->allow = false;
  g.tap(0, c->no->x, c->no->y);
  // Twelve frames outlast the nine of a dip, so an answer merely delayed would have arrived by
  // now.
  g.step(12);
  EXPECT_EQ(c->sounds, 0);
  EXPECT_EQ(c->answers[1], 0);
  EXPECT_EQ(c->no->btn_frozen, 0);
  EXPECT_EQ(c->yes->mt_enable, 1);
}

TEST_F(ChoiceButtons, PulsesTwiceBackToItsScaleAndSlidesOutClipped) {
  obj_short_choice_btn* b = c->yes.get();
  const double s = global.g_scale;
  b->help = 1;
  double top = s;
  int frames = 0;
  // The button clears help itself when its pulses are done. The limit of 200 ends the loop if it
  // does not.
  while (b->help == 1 && frames < 200) {
    g.step();
    top = std::max(top, b->image_xscale);
    ++frames;
  }
  EXPECT_DOUBLE_EQ(b->image_xscale, s);
  EXPECT_DOUBLE_EQ(b->image_yscale, s);
  EXPECT_GE(top, s + 0.1);
  // The scale may overshoot s + 0.1 by less than 0.015. Growing in steps of 0.015, for instance,
  // it would turn at 7 * 0.015 = 0.105. The 1e-9 allows for rounding.
  EXPECT_LT(top, s + 0.1 + 0.015 + 1e-9);

  b->game_finish = 1;
  // Recording has to be on before the frames are drawn, or there would be no shader values to read
  // back.
  g.renderer().set_recording(true);
  g.step(100);
  // The button travels 200 scaled units down and stops exactly there, however many of the 100
  // frames are left.
  EXPECT_DOUBLE_EQ(b->y, b->start_y + 200 * s);
  const float* rect = g.renderer().uniform(tc::Shader::shd_rectCutOutSmooth, "v_rect");
  ASSERT_NE(rect, nullptr);
  // The clip reaches 320 scaled units to the left of the centre and 320 below it. The values are
  // floats, hence the wider tolerance.
  EXPECT_NEAR(rect[0], framework_global().g_x - 320 * s, 1e-3);
  EXPECT_NEAR(rect[3], framework_global().g_y + 320 * s, 1e-3);
}

}  // namespace
}  // namespace game::test
