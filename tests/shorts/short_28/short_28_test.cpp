// Short 28, the sweet maker: lever rectangles in room units around a scaled anchor, the
// machine still until a lever is pulled, the pull before the sweet maker's ending, the cream
// taking the chosen colour only then, and the one winning lever.
#include "platform/skeleton/skeleton_instance.h"
#include "shorts/short_28/short_28.h"
#include "tests/shorts/common/picture_choice_fixture.h"

namespace game::test {
namespace {

constexpr int kShort = 28;
constexpr int kNoCream = 16777215;

double ax() { return framework_global().g_x - 150 * global.g_scale; }
double ay() { return framework_global().g_y + 220 * global.g_scale; }

obj_short_28_confectioner* chef(ChoiceGame& g) { return g.first<obj_short_28_confectioner>(); }

TEST(Short28, LeverBoundsKeepTheirRoomUnitsWhileTheAnchorScales) {
  ChoiceGame g;
  g.enter(kShort);
  ChoicePicture* p = g.picture();
  ASSERT_NE(dynamic_cast<obj_short_28_levers*>(p), nullptr);
  ASSERT_EQ(p->choice_count(), 2);
  const double s = global.g_scale;
  ASSERT_GT(std::abs(s - 1), 0.05) << "a screen where scaled and unscaled differ";
  const double shift[2] = {0, 230 * s};
  for (int k = 1; k <= 2; ++k) {
    expect_choice_rect(*p, k, ax() + shift[k - 1] - 60, ax() + shift[k - 1] + 120, ay() - 90, ay() + 80);
  }
  EXPECT_NEAR(p->hint_x(2), ax() + 290 * s, 1e-9);
  // Between the levers, and above them: misses.
  EXPECT_EQ(p->choice_at(ax() + 133, ay()), 0);
  EXPECT_EQ(p->choice_at(ax(), ay() - 95), 0);
  EXPECT_EQ(g.contr()->name, "colored_confectioner");
  EXPECT_EQ(p->depth, -2);
  ASSERT_NE(chef(g), nullptr);
  EXPECT_EQ(chef(g)->depth, -1);
  EXPECT_NEAR(chef(g)->x, framework_global().g_x - 4 * s, 1e-9);
}

TEST(Short28, TheMachineStaysStillUntilPulledWhileTheSweetMakerWakesAtTheIntro) {
  ChoiceGame g;
  g.enter(kShort);
  ChoicePicture* p = g.picture();
  EXPECT_DOUBLE_EQ(p->image_speed, 0);
  EXPECT_EQ(g.animation(), "") << "no animation until a lever is pulled";
  EXPECT_DOUBLE_EQ(chef(g)->image_speed, 0);
  ASSERT_TRUE(g.step_until_playable());
  EXPECT_DOUBLE_EQ(p->image_speed, 0);
  EXPECT_DOUBLE_EQ(chef(g)->image_speed, 1);
  EXPECT_EQ(g.skeleton()->slot_colour("slot1"), p->col_1);
  EXPECT_EQ(g.skeleton()->slot_colour("slot2"), p->col_2);
}

// One seed, one run a lever: the pulled lever plays first, with the lever sound; only then
// does the cake get its cream and the sweet maker his ending; exactly one lever wins.
TEST(Short28, ExactlyOneLeverWinsAndTheSweetMakerActsAfterThePull) {
  int rights = 0;
  for (int k = 1; k <= 2; ++k) {
    ChoiceGame g;
    g.enter(kShort);
    ASSERT_TRUE(g.step_until_playable());
    g.tap_choice(k);
    ChoicePicture* p = g.picture();
    ASSERT_EQ(p->num, k);
    const bool right = p->col == kBlue;
    const std::string pull = k == 1 ? "action_1" : "action_2";
    EXPECT_EQ(g.animation(), pull);
    EXPECT_TRUE(g.sound_playing("snd_short_28_lever"));
    EXPECT_FALSE(g.sound_playing("snd_short_28_idle"));
    tc::Skeleton* cs = tc::skeleton_of(*chef(g));
    ASSERT_NE(cs, nullptr);
    EXPECT_EQ(cs->slot_colour("slot3_cream"), kNoCream) << "no cream before the pull ends";
    ASSERT_TRUE(g.step_until([&] { return p->image_speed == 0; }, 120)) << k;
    EXPECT_EQ(cs->slot_colour("slot3_cream"), p->col);
    EXPECT_EQ(animation_of(*chef(g)), right ? "action_1" : "action_2") << k;
    EXPECT_TRUE(g.sound_playing(right ? "snd_short_28_right" : "snd_short_28_wrong")) << k;
    EXPECT_EQ(g.contr()->finish_g, 0);
    ASSERT_TRUE(g.step_until_finished()) << k;
    EXPECT_DOUBLE_EQ(g.contr()->f_koef, right ? 0.7 : 0) << k;
    const double held = cs->frame(0);
    g.step(60);
    EXPECT_DOUBLE_EQ(cs->frame(0), held) << "the sweet maker holds his pose";
    rights += right ? 1 : 0;
  }
  EXPECT_EQ(rights, 1);
}

}  // namespace
}  // namespace game::test
