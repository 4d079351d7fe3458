// Short 29, the puddle: where the umbrellas answer a tap and where the hand points, which one
// wins, the spoken task that a made choice silences, the colours the umbrellas never take and
// the held frame of the ending.
#include <algorithm>

#include "shorts/common/sounds.h"
#include "shorts/short_29/short_29.h"
#include "tests/shorts/common/picture_choice_fixture.h"

namespace game::test {
namespace {

// Plays the puddle scene headless through ChoiceGame and compares what the picture, the skeleton
// and the controller report with a small table of offsets. The tests start with enter, then step
// until the scene is open or playable before they tap a choice, because a tap is judged by the
// state the intro has reached. The verdict is read from the controller's finish_g and f_koef, and
// spoken lines are found as live obj_fsnd objects, so they must be looked for while the game
// steps.
constexpr int kShort = 29;

struct Box {
  double l, r, t, b;  // from the scene centre, times g_scale
};
const Box kUmbrellas[3] = {{-295, -130, 130, 310}, {-90, 80, 130, 310}, {130, 295, 130, 310}};
// Entry k - 1 belongs to choice k, as in the box table. The points fall inside the boxes: -200
// lies in -295..-130, -15 in -90..80 and 215 in 130..295, with 200 between 130 and 310.
const double kHints[3][2] = {{-200, 200}, {-15, 200}, {215, 200}};

// The centre and the scale are read at the call, so use this only after the room is entered. At
// scale 0.9 an offset of -200 becomes 180 units left of the centre.
double sx(double dx) { return framework_global().g_x + dx * global.g_scale; }
double sy(double dy) { return framework_global().g_y + dy * global.g_scale; }

// Matches by prefix, since the end of the name carries the colour. It sees just the lines that
// exist at this moment, so a caller that wants a whole stretch of play has to ask after each step.
bool task_line_heard(ChoiceGame& g) {
  bool found = false;
  g.world().for_each<obj_fsnd>([&](obj_fsnd& f) {
    found = found || f.name.rfind("shorts_g29_p2_", 0) == 0;
  });
  return found;
}

TEST(Short29, UmbrellasAnswerWhereTheyStandAndTheHandPointsAboveThem) {
  ChoiceGame g;
  g.enter(kShort);
  ChoicePicture* p = g.picture();
  ASSERT_NE(dynamic_cast<obj_short_29_puddle*>(p), nullptr);
  ASSERT_EQ(p->choice_count(), 3);
  for (int k = 1; k <= 3; ++k) {
    const Box& e = kUmbrellas[k - 1];
    expect_choice_rect(*p, k, sx(e.l), sx(e.r), sy(e.t), sy(e.b));
    EXPECT_NEAR(p->hint_x(k), sx(kHints[k - 1][0]), 1e-9) << k;
    EXPECT_NEAR(p->hint_y(k), sy(kHints[k - 1][1]), 1e-9) << k;
  }
  tc::Skeleton* s = g.skeleton();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->slot_colour("slot_0_umbrella"), p->col_1);
  EXPECT_EQ(s->slot_colour("slot_1_umbrella"), p->col_2);
  EXPECT_EQ(s->slot_colour("slot_2_umbrella"), p->col_3);
  EXPECT_EQ(g.animation(), "idle_1");
  EXPECT_DOUBLE_EQ(p->image_speed, 0) << "still until the intro";
  EXPECT_EQ(g.contr()->name, "colored_puddle");
}

// A fresh game is played for each umbrella, because a choice ends the round. The total of one at
// the end relies on the three games dealing the same colours to the same places.
TEST(Short29, ExactlyOneUmbrellaWinsAndTheEndingHoldsTheFrameBeforeItsEnd) {
  int rights = 0;
  for (int k = 1; k <= 3; ++k) {
    ChoiceGame g;
    g.enter(kShort);
    ASSERT_TRUE(g.step_until_playable());
    g.tap_choice(k);
    ChoicePicture* p = g.picture();
    ASSERT_EQ(p->num, k);
    const bool right = p->col == kBlue;
    const std::string ending = right ? "action_1_1" : "action_2_1";
    EXPECT_EQ(g.animation(), ending) << k;
    EXPECT_EQ(g.skeleton()->slot_colour("slot_3_umbrella"), p->col) << "the girl's umbrella";
    EXPECT_TRUE(g.sound_playing(snd_short_tap));
    EXPECT_TRUE(g.sound_playing(right ? "snd_short_29_right" : "snd_short_29_wrong")) << k;
    ASSERT_TRUE(g.step_until_finished()) << k;
    EXPECT_DOUBLE_EQ(g.contr()->f_koef, right ? 0.7 : 0) << k;
    // The ending rests two frames short of its length: one of 60 frames would be held at 58.
    EXPECT_DOUBLE_EQ(g.skeleton()->frame(0), g.skeleton()->animation_length(ending) - 2) << k;
    rights += right ? 1 : 0;
  }
  EXPECT_EQ(rights, 1);
}

// The intro names no colour; the task start speaks it and opens the umbrellas; a tap beside
// them is a miss that only re-arms the hint.
TEST(Short29, TheTaskStartSpeaksTheColourAndATapBesideTheUmbrellasIsAMiss) {
  ChoiceGame g;
  g.enter(kShort);
  ASSERT_TRUE(g.step_until([&] { return g.line_present("shorts_g29_p1"); }, 10 * 60));
  EXPECT_EQ(g.picture()->mt_enable, 0);
  ASSERT_TRUE(g.step_until([&] { return g.line_present("shorts_g29_p2_blue"); }, 20 * 60));
  EXPECT_EQ(g.picture()->mt_enable, 1);
  EXPECT_EQ(g.contr()->alarm[kAlarmIdleHint], 12 * 60);
  // The first two points lie in the gaps between boxes, -130..-90 and 80..130, and the third is
  // above the top edge at 130.
  for (const auto& [dx, dy] : {std::pair{-110.0, 220.0}, std::pair{105.0, 220.0},
                               std::pair{40.0, -100.0}}) {
    g.tap(0, sx(dx), sy(dy));
    EXPECT_EQ(g.picture()->num, 0) << dx << "," << dy;
    EXPECT_EQ(g.picture()->mt_enable, 1);
    EXPECT_EQ(g.animation(), "idle_1");
    // The tolerance of 2 covers the frames that the tap itself uses up after the alarm is set to
    // 720.
    EXPECT_NEAR(g.contr()->alarm[kAlarmIdleHint], 12 * 60, 2);
  }
}

TEST(Short29, AChoiceDuringTheReplaysIntroSilencesTheTask) {
  ChoiceGame g;
  // Set before the room is entered, so that the room starts as a replay and takes a choice while
  // the intro is still running.
  global.is_game_restart = 1;
  g.enter(kShort);
  ASSERT_TRUE(g.step_until_open());
  g.step(2);
  g.tap_choice(g.target_place());
  ASSERT_EQ(g.picture()->done, 1);
  // A task start that still came would find the choice made and say nothing.
  g.contr()->alarm[kAlarmTaskStart] = 1;
  g.step(2);
  // Looked up once before the loop and then kept with an "or", so a line that comes and goes
  // between the tap and the finish is still noticed.
  bool heard = task_line_heard(g);
  ASSERT_TRUE(g.step_until([&] {
    heard = heard || task_line_heard(g);
    return g.contr()->finish_g == 1;
  }, 20 * 60));
  EXPECT_FALSE(heard);
  EXPECT_DOUBLE_EQ(g.contr()->f_koef, 0.7);
}

TEST(Short29, TheUmbrellasAreNeverWhiteOrLightBlue) {
  ChoiceGame g;
  g.enter(kShort, kRed, "red");
  // The colours are dealt anew at a room entry, so one look could pass by luck. Entry 0 is the one
  // made by enter above, and the other eleven go through goto_room.
  for (int entry = 0; entry < 12; ++entry) {
    if (entry > 0) {
      g.world().goto_room(rm_short(kShort));
      g.step();
    }
    const std::vector<int>& list = g.contr()->colors_list;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(std::count(list.begin(), list.end(), kWhite), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), kLightBlue), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), kRed), 1);
  }
}

}  // namespace
}  // namespace game::test
