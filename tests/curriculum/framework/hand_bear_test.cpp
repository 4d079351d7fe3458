// The hint hand and the talking bear: how the bear comes and goes, its waves, the gestures of
// the hand and the lines they time.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/audio/audio.h"
#include "platform/motion/path.h"
#include "shell/sound.h"
#include "tests/curriculum/framework/framework_fixture.h"
#include "tests/curriculum/framework/test_short.h"

namespace game::test {
namespace {

// The three rooms share one controller kind and differ in their number, which is what decides the
// side the bear comes from.
class HandBear : public ::testing::Test {
 protected:
  HandBear() {
    for (int n : {kTestShort, 35, 41})
      g.add_short(n, obj_test_short_contr::kind_info());
  }
  // Enters the room and runs up to the intro (alarm 9 has run).
  void intro(int short_number = kTestShort) {
    g.start(rm_short(short_number));
    // A failed ASSERT returns from this helper and not from the test that called it, so the caller
    // runs on.
    ASSERT_TRUE(g.step_until_open());
    g.step();
  }
  obj_test_short_contr* contr() { return g.controller<obj_test_short_contr>(); }
  double music_gain() {
    tc::SoundAsset m = g.audio().lookup(snd_music_bg);
    // Without the built background music the result is -1, which no real gain can be. Tests check
    // for a value of at least 0 before they rely on it.
    return m ? g.audio().gain(m) : -1;
  }
  FrameworkGame g;
};

TEST_F(HandBear, BearLeansInNineFramesAndSendsAWaveEveryNineFramesEachLivingFourteen) {
  g.record_lines();
  intro();
  obj_shorts_bear* b = g.bear();
  ASSERT_TRUE(b->visible);
  // State 0 brings the bear in from the right with positive angles, and state 2 brings it from the
  // left, mirrored.
  const double sign = b->state == 0 ? 1 : -1;
  EXPECT_DOUBLE_EQ(b->image_angle, sign * 5) << "the intro's own frame leans once";
  EXPECT_DOUBLE_EQ(b->y, framework_global().g_y - 30 * global.g_scale);
  if (b->state == 0)
    EXPECT_DOUBLE_EQ(b->x, global.view_x + global.game_width + 70 * global.g_scale);
  else
    EXPECT_DOUBLE_EQ(b->x, global.view_x - 70 * global.g_scale);
  // The intro already used one frame, so eight more make nine: 9 * 5 = 45 degrees, and the bear
  // begins to speak.
  g.step(8);
  EXPECT_DOUBLE_EQ(b->image_angle, sign * 45);
  EXPECT_EQ(b->bear_speak, 1);

  std::vector<uint64_t> born;
  std::map<uint64_t, int> lifetime;
  for (int f = 0; f < 40; ++f) {
    g.step();
    // Waves come and go, so they are told apart by serial number. Each one still alive after a
    // step gains one frame in lifetime, and born keeps them in order of appearance.
    g.world().for_each<obj_shorts_bear_soundwave>([&](obj_shorts_bear_soundwave& w) {
      if (!lifetime.count(w.serial())) born.push_back(w.serial());
      ++lifetime[w.serial()];
    });
  }
  ASSERT_GE(born.size(), 4u);
  EXPECT_EQ(lifetime[born[0]], kWaveFrames - 1) << "alive for 13 frame ends, gone at the 14th";
  // Later waves may still be alive when the 40 frames run out, so the full lifetime is checked for
  // the first two.
  EXPECT_EQ(lifetime[born[1]], kWaveFrames - 1);
  EXPECT_EQ(b->state == 0 || b->state == 2, true) << "stays while the intro line plays";
}

TEST_F(HandBear, BearComesFromTheSideTheRoomWants) {
  struct Case {
    int room;
    double hint_x_offset;  // from g_x; NAN for the intro form
    std::set<int> sides;
  };
  // The test room may use either side and room 35 keeps to the right even for a hint left of the
  // centre. Room 41 puts the bear opposite the hint: offset 100 gives state 2, the left, -100
  // gives state 0, the right, and exactly 0 counts as right of the centre.
  const Case cases[] = {
      {kTestShort, NAN, {0, 2}}, {35, NAN, {0}}, {35, -100, {0}},
      {41, 100, {2}},            {41, -100, {0}}, {41, 0, {2}},
  };
  for (const Case& c : cases) {
    intro(c.room);
    std::set<int> seen;
    for (int i = 0; i < 24; ++i) {
      obj_shorts_bear* b = g.bear();
      // Hiding the bear and clearing its state makes every call choose a side again. Otherwise the
      // bear already on screen would stay, and the set would hold one side.
      b->visible = false;
      b->state = -1;
      if (std::isnan(c.hint_x_offset))
        call_short_help_hand("", *g.controller());
      else
        call_short_help_hand("", framework_global().g_x + c.hint_x_offset, 500);
      seen.insert(b->state);
    }
    EXPECT_EQ(seen, c.sides) << "room " << c.room << " offset " << c.hint_x_offset;
  }
}

TEST_F(HandBear, TapHintWhileTheBearLeavesDoesNotBringItBack) {
  intro();
  obj_shorts_bear* b = g.bear();
  g.step(9);
  hide_short_help_hand();
  ASSERT_TRUE(b->state == 1 || b->state == 3);
  g.step(2);
  // States 1 and 3 are the bear on its way out, and a hint does not turn it round. It has to be
  // invisible before the next hint can bring it in.
  const int leaving = b->state;
  call_short_help_hand("", 300, 500);
  EXPECT_EQ(b->state, leaving);
  ASSERT_TRUE(g.step_until([&] { return !b->visible; }, 20));
  call_short_help_hand("", 300, 500);
  EXPECT_TRUE(b->visible);
  EXPECT_TRUE(b->state == 0 || b->state == 2);
}

TEST_F(HandBear, WithSoundOffTheBearStaysAwayAndTheTaskStartsAfterOneLoop) {
  global.sound = 0;
  intro();
  EXPECT_FALSE(g.bear()->visible);
  // With no line to wait for, the hand's loop of 60 frames times the start: nothing after 59, the
  // task at the sixtieth.
  g.step(59);
  EXPECT_EQ(contr()->enabled_calls, 0);
  g.step();
  EXPECT_EQ(contr()->enabled_calls, 1);
  g.step(20);
  EXPECT_FALSE(g.bear()->visible);
}

TEST_F(HandBear, IntroLineRefusedForALouderLineStillStartsTheTask) {
  g.record_lines();
  g.start(rm_short(kTestShort));
  ASSERT_TRUE(g.step_until_open());
  ASSERT_TRUE(snd_lfplay("louder", 5));
  g.step();  // alarm 9: the intro line is dropped
  // The one voice instance is the louder line; an intro played beside it would make two. As the
  // intro has no end of its own here, the hand's loop has to start the task.
  EXPECT_EQ(g.world().count(obj_fsnd::kind_info()), 1);
  g.step(60);
  EXPECT_EQ(contr()->enabled_calls, 1) << "after one loop of the hand, as with no line";
}

TEST_F(HandBear, TouchDuringTheIntroOfAReplayNotesThePressButTheIntroStillStartsTheTask) {
  g.record_lines();
  // Set before the room is entered, because the items take their touch setting from it while the
  // room is being built.
  global.is_game_restart = 1;
  intro();
  obj_test_short_contr* c = contr();
  ASSERT_EQ(c->items[0]->mt_enable, 1) << "a replay's items take touches from the start";
  g.tap_on(*c->items[0]);
  EXPECT_EQ(c->first_press, 1);
  EXPECT_NE(g.bear()->state, 0) << "sent off at once";
  EXPECT_NE(g.bear()->state, 2);
  EXPECT_EQ(g.world().count(obj_fsnd::kind_info()), 1) << "the intro line plays on";
  // The press has armed the idle hint. The value is kept so that the check at the end can show the
  // alarm merely counting down from it.
  const int armed_by_item = c->alarm[kAlarmIdleHint];
  ASSERT_TRUE(g.step_until([&] { return g.first<obj_shorts_repeat_task_btn>()->intro_fin == 1; },
                           200));
  EXPECT_EQ(c->enabled_calls, 0);
  EXPECT_LT(c->alarm[kAlarmIdleHint], armed_by_item) << "the task start does not re-arm the idle hint";
}

TEST_F(HandBear, DragHintSpeaksAfterTheGrabThenTravelsSixUnitsAFrame) {
  g.record_lines();
  global.sound = 1;
  intro();
  ASSERT_TRUE(g.step_until([&] { return contr()->enabled_calls == 1; }, 200));
  // The intro line has ended and the hand gets time to settle, so any voice instance seen later
  // belongs to the drag hint.
  g.step(20);
  ASSERT_EQ(g.world().count(obj_fsnd::kind_info()), 0);
  obj_short_hand_help* h = g.hand();
  call_short_help_hand("drag_line", 200, 400, 200, 700);
  EXPECT_TRUE(h->shown());
  EXPECT_EQ(h->state, 2);
  EXPECT_EQ(h->animation(), "action_2_0");
  int frames = 0;
  // The line and the movement both wait for the grab animation to end. The limit of 100 lets the
  // test fail instead of hanging if it never does.
  while (h->animation() == "action_2_0" && frames < 100) {
    EXPECT_EQ(g.world().count(obj_fsnd::kind_info()), 0) << "no line during the grab";
    g.step();
    ++frames;
  }
  EXPECT_EQ(g.world().count(obj_fsnd::kind_info()), 1);
  EXPECT_TRUE(tc::path_active(*h));
  const double y0 = h->y;
  g.step();
  EXPECT_NEAR(h->y - y0, 6, 1e-6);
  // The drag covers 700 - 400 = 300 units, about 50 frames at 6 a frame, so 120 leaves ample room.
  ASSERT_TRUE(g.step_until([&] { return h->move_end == 1 || !h->shown(); }, 120));
  EXPECT_FALSE(tc::path_active(*h));
  ASSERT_TRUE(g.step_until([&] { return !h->shown(); }, 40));
  // The bear leaves when the hint's line ends.
  ASSERT_TRUE(g.step_until([&] { return !g.bear()->visible; }, 120));
}

TEST_F(HandBear, DragHintCutShortBeforeItsLineKeepsTheMusicDown) {
  intro();
  ASSERT_TRUE(g.step_until([&] { return contr()->enabled_calls == 1; }, 200));
  ASSERT_GE(music_gain(), 0) << "needs the built background music";
  call_short_help_hand("drag_line", 200, 400, 200, 700);
  EXPECT_DOUBLE_EQ(music_gain(), 0.2);
  g.step(5);
  // The music goes down at the call and comes back at the end of the hint's line. Hiding the hand
  // during the grab means that line never starts, so nothing raises the music again.
  hide_short_help_hand();
  EXPECT_EQ(g.hand()->animation(), "action_2_2");
  g.step(60);
  EXPECT_DOUBLE_EQ(music_gain(), 0.2);
  // An empty line ends within the call itself, which is why the gain is back without a step.
  call_short_help_hand("", 300, 500);
  EXPECT_DOUBLE_EQ(music_gain(), 1) << "the next line's end restores it";
}

TEST_F(HandBear, WrongNumberOfCoordinatesOnlyTurnsTheMusicDown) {
  intro();
  g.step(100);
  tc::LogCapture cap;
  const double hx = g.hand()->x;
  // The call takes two numbers for a tap or four for a drag. Three are logged and leave the hand
  // where it is, though the music has been lowered by then.
  call_short_help_hand("line", std::vector<double>{1, 2, 3});
  EXPECT_EQ(cap.count("wrong number of arguments"), 1);
  EXPECT_DOUBLE_EQ(g.hand()->x, hx);
  if (music_gain() >= 0) {
    EXPECT_DOUBLE_EQ(music_gain(), 0.2);
  }
  call_short_help_hand("", std::vector<double>{300, 450});
  EXPECT_TRUE(g.hand()->shown());
  EXPECT_DOUBLE_EQ(g.hand()->y, 450);
}

TEST_F(HandBear, HideHelpStopsTheLinesRetiresTheRepeatButtonAndRemovesBoth) {
  g.record_lines();
  intro();
  ASSERT_TRUE(g.step_until([&] { return contr()->enabled_calls == 1; }, 200));
  auto* repeat = g.first<obj_shorts_repeat_task_btn>();
  g.step(20);
  EXPECT_DOUBLE_EQ(repeat->x, 505 - global.view_x) << "slid in";
  call_short_help_hand("hint", 300, 500);
  ASSERT_EQ(g.world().count(obj_fsnd::kind_info()), 1);
  ASSERT_GE(music_gain(), 0) << "needs the built background music";
  ASSERT_DOUBLE_EQ(music_gain(), 0.2);
  hide_help();
  // The end of the hand's line would normally restore the music. The hand is removed here, so
  // hide_help has to do it.
  EXPECT_DOUBLE_EQ(music_gain(), 1) << "the hand's line will never call it back up";
  EXPECT_EQ(g.hand(), nullptr);
  EXPECT_EQ(g.bear(), nullptr);
  EXPECT_EQ(repeat->mt_enable, 0);
  EXPECT_EQ(repeat->game_fin, 1);
  const double x0 = repeat->x;
  g.step(3);
  EXPECT_DOUBLE_EQ(repeat->x, x0 + 30);
  // At most 18 frames have passed since the call, well short of the recording's 60, so the line
  // was stopped and did not run out.
  EXPECT_TRUE(g.step_until([&] { return g.world().count(obj_fsnd::kind_info()) == 0; }, 15));
  hide_short_help_hand();  // with no hand left: nothing to note
  EXPECT_EQ(contr()->first_press, 0);
}

}  // namespace
}  // namespace game::test
