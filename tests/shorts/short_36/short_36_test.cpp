// Short 36, the bakery: the doughs wear the three colours, the loaf the chosen one; a right
// choice bakes through two stages, a wrong one stops after the first.
#include "shorts/short_36/short_36.h"
#include "tests/shorts/common/picture_choice_fixture.h"

namespace game::test {
namespace {

// The colours are dealt anew in each of the twenty games, so one lucky deal cannot pass for the
// rule. Red is the target throughout, and white must be missing from all three places.
TEST(Short36, DoughsWearTheChoiceColoursAndWhiteIsNeverOffered) {
  for (int run = 0; run < 20; ++run) {
    ChoiceGame g;
    g.enter(36, kRed, "red");
    auto* d = g.first<obj_short_36_dough>();
    ASSERT_NE(d, nullptr);
    tc::Skeleton* s = g.skeleton();
    // The slot checks below are meant for the real skeleton, so a fallback ends the test here.
    ASSERT_FALSE(s->is_fallback());
    EXPECT_EQ(s->slot_colour("slot1"), d->col_1);
    EXPECT_EQ(s->slot_colour("slot2"), d->col_2);
    EXPECT_EQ(s->slot_colour("slot3"), d->col_3);
    for (int k = 1; k <= 3; ++k) EXPECT_NE(d->colour_field(k), kWhite);
    EXPECT_NE(g.target_place(), 0);
    EXPECT_EQ(d->image_speed, 0) << "the dough waits for the intro";
    EXPECT_EQ(g.animation(), "idle");
    g.world().goto_room(rm_menu);
    g.step();
  }
}

TEST(Short36, RightBakesTwoStagesAndHoldsTheLoafInTheChosenColour) {
  ChoiceGame g;
  g.enter(36, kGreen, "green");
  ASSERT_TRUE(g.step_until_playable());
  EXPECT_EQ(g.picture()->image_speed, 1) << "the intro set the dough moving";
  g.tap_choice(g.target_place());
  EXPECT_EQ(g.animation(), "action_2");
  EXPECT_EQ(g.skeleton()->slot_colour("slot0"), kGreen);
  EXPECT_TRUE(g.sound_playing("snd_short_36_tap"));
  EXPECT_TRUE(g.sound_playing("snd_short_36_right"));
  EXPECT_FALSE(g.sound_playing("snd_short_36_idle_")) << "the ambience stops at the decision";
  ASSERT_TRUE(g.step_until([&] { return g.animation() == "action_3"; }, 200));
  EXPECT_EQ(g.contr()->finish_g, 0);
  ASSERT_TRUE(g.step_until_finished(200));
  // The frame is read once the game has finished; sixty steps later both the animation and the
  // frame must be unchanged.
  const double held = g.skeleton()->frame(0);
  EXPECT_EQ(g.picture()->image_speed, 0);
  g.step(60);
  EXPECT_EQ(g.animation(), "action_3");
  EXPECT_DOUBLE_EQ(g.skeleton()->frame(0), held) << "the reached frame stays";
}

TEST(Short36, WrongPlaysOnlyTheFirstStage) {
  ChoiceGame g;
  g.enter(36, kGreen, "green");
  ASSERT_TRUE(g.step_until_playable());
  g.tap_choice(g.wrong_place());
  EXPECT_EQ(g.animation(), "action_1");
  EXPECT_TRUE(g.sound_playing("snd_short_36_wrong"));
  EXPECT_NE(g.skeleton()->slot_colour("slot0"), kGreen);
  // The second stage is looked for at every step, because a look at the end alone would miss an
  // action_3 that came and went. The loop stops at the finish or after 600 steps, so a game that
  // does not end fails on finish_g.
  bool baked = false;
  for (int i = 0; i < 600 && g.contr()->finish_g == 0; ++i) {
    g.step();
    baked = baked || g.animation() == "action_3";
  }
  EXPECT_EQ(g.contr()->finish_g, 1);
  EXPECT_FALSE(baked);
  EXPECT_DOUBLE_EQ(g.contr()->f_koef, 0);
  EXPECT_EQ(g.animation(), "action_1");
}

}  // namespace
}  // namespace game::test
