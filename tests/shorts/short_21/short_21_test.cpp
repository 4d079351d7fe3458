// Short 21, coloured pasta: two pastas on plain bowls, steam on its own track, each pasta
// its own endings and sounds, and an idle hint that repeats the intro.
#include "shorts/short_21/short_21.h"
#include "shorts/common/sounds.h"
#include "tests/shorts/common/picture_choice_fixture.h"

namespace game::test {
namespace {

TEST(Short21, TwoPastasOnPlainBowlsAndTheSteamWaitsForTheIntro) {
  ChoiceGame g;
  g.enter(21, kPurple, "purple");
  auto* p = g.first<obj_short_21_pasta>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->choice_count(), 2);
  EXPECT_EQ(p->depth, -2);
  tc::Skeleton* s = g.skeleton();
  ASSERT_FALSE(s->is_fallback());
  EXPECT_EQ(s->slot_colour("slot2"), p->col_1);
  EXPECT_EQ(s->slot_colour("slot3"), p->col_2);
  EXPECT_EQ(s->slot_colour("slot1_1"), kPastaPlain);
  EXPECT_EQ(s->slot_colour("slot1_2"), kPastaPlain);
  EXPECT_EQ(s->animation(1), "bubl");
  EXPECT_EQ(p->image_speed, 0);
  const double steam = s->frame(1);
  g.step(30);
  EXPECT_DOUBLE_EQ(g.skeleton()->frame(1), steam) << "frozen until the intro";
  ASSERT_TRUE(g.step_until_playable());
  EXPECT_EQ(g.picture()->image_speed, 1);
  // The hand keeps the pose of its creation.
  EXPECT_DOUBLE_EQ(g.hand()->image_xscale, global.g_scale);
  EXPECT_DOUBLE_EQ(g.hand()->image_angle, 0);
}

TEST(Short21, EachPastaHasItsOwnEndingsAndSounds) {
  for (bool right : {true, false}) {
    ChoiceGame g;
    g.enter(21, kYellow, "yellow");
    ASSERT_TRUE(g.step_until_playable());
    const int place = right ? g.target_place() : g.wrong_place();
    g.tap_choice(place);
    const std::string n = std::to_string(place);
    EXPECT_EQ(g.picture()->num, place);
    EXPECT_EQ(g.animation(), (right ? "action_1_" : "action_2_") + n);
    EXPECT_TRUE(g.sound_playing(snd_short_tap));
    EXPECT_TRUE(g.sound_playing((right ? "snd_short_21_right_" : "snd_short_21_wrong_") + n));
    // Nothing is painted at the decision.
    EXPECT_EQ(g.skeleton()->slot_colour("slot1_1"), kPastaPlain);
    const double length = g.skeleton()->frame_count(0);
    ASSERT_TRUE(g.step_until_finished(300));
    EXPECT_EQ(g.picture()->image_speed, 0);
    EXPECT_LT(g.skeleton()->frame(0), length) << "one frame before the reached one";
    EXPECT_DOUBLE_EQ(g.contr()->f_koef, right ? 0.7 : 0);
  }
}

TEST(Short21, TheIdleHintSpeaksTheIntroAgain) {
  global.sound = 0;
  ChoiceGame g;
  g.enter(21, kRed, "red");
  ASSERT_TRUE(g.step_until_playable());
  ASSERT_TRUE(g.step_until([&] { return g.hand()->shown(); }, 13 * 60));
  EXPECT_EQ(g.hand()->help_snd, "shorts_g21_p1_red");
}

TEST(Short21, ATapBesideTheTwoPastasIsAMiss) {
  ChoiceGame g;
  g.enter(21);
  ASSERT_TRUE(g.step_until_playable());
  const FrameworkGlobals& fw = framework_global();
  // Where a third pasta would stand, right of the second.
  g.tap(0, fw.g_x + 230 * global.g_scale, fw.g_y + 80 * global.g_scale);
  EXPECT_EQ(g.picture()->num, 0);
  EXPECT_NEAR(g.contr()->alarm[kAlarmIdleHint], 12 * 60, 2);
}

}  // namespace
}  // namespace game::test
