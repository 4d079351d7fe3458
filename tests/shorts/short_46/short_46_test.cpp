// Short 46, the boy's chair: where the chairs answer a tap, which one wins, the spoken task
// that a made choice silences, and the ending's final pose held to the last frame.
#include "shorts/common/sounds.h"
#include "shorts/short_46/short_46.h"
#include "tests/shorts/common/picture_choice_fixture.h"

namespace game::test {
namespace {

constexpr int kShort = 46;

struct Box {
  double l, r, t, b;  // from the scene centre, times g_scale
};
const Box kChairs[3] = {{-280, -120, 135, 310}, {-110, 50, 135, 310}, {60, 220, 135, 310}};
const double kHints[3][2] = {{-200, 220}, {-30, 220}, {140, 220}};

double sx(double dx) { return framework_global().g_x + dx * global.g_scale; }
double sy(double dy) { return framework_global().g_y + dy * global.g_scale; }

bool task_line_heard(ChoiceGame& g) {
  bool found = false;
  g.world().for_each<obj_fsnd>([&](obj_fsnd& f) {
    found = found || f.name.rfind("shorts_g46_p2_", 0) == 0;
  });
  return found;
}

TEST(Short46, ChairsAnswerWhereTheyStandAndTheHintPointsAtTheirMiddles) {
  ChoiceGame g;
  g.enter(kShort);
  ChoicePicture* p = g.picture();
  ASSERT_NE(dynamic_cast<obj_short_46_chair*>(p), nullptr);
  ASSERT_EQ(p->choice_count(), 3);
  for (int k = 1; k <= 3; ++k) {
    const Box& e = kChairs[k - 1];
    expect_choice_rect(*p, k, sx(e.l), sx(e.r), sy(e.t), sy(e.b));
    EXPECT_NEAR(p->hint_x(k), sx(kHints[k - 1][0]), 1e-9) << k;
    EXPECT_NEAR(p->hint_y(k), sy(kHints[k - 1][1]), 1e-9) << k;
  }
  tc::Skeleton* s = g.skeleton();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->slot_colour("slot3_chair"), p->col_1);
  EXPECT_EQ(s->slot_colour("slot4_chair"), p->col_2);
  EXPECT_EQ(s->slot_colour("slot5_chair"), p->col_3);
  EXPECT_EQ(g.contr()->name, "colored_chair");
}

// One seed, one run a chair: one right ending, the others wrong; each holds the final frame
// of its ending, and the boy's own chair wears the chosen colour.
TEST(Short46, ExactlyOneChairWinsAndTheEndingHoldsItsLastFrame) {
  int rights = 0;
  for (int k = 1; k <= 3; ++k) {
    ChoiceGame g;
    g.enter(kShort);
    ASSERT_TRUE(g.step_until_playable());
    g.tap_choice(k);
    ChoicePicture* p = g.picture();
    ASSERT_EQ(p->num, k);
    const bool right = p->col == kBlue;
    const std::string ending = right ? "action_1" : "action_2";
    EXPECT_EQ(g.animation(), ending) << k;
    EXPECT_EQ(g.skeleton()->slot_colour("slot6_chair"), p->col) << k;
    EXPECT_TRUE(g.sound_playing(snd_short_tap));
    EXPECT_TRUE(g.sound_playing(right ? "snd_short_46_right" : "snd_short_46_wrong")) << k;
    ASSERT_TRUE(g.step_until_finished()) << k;
    EXPECT_DOUBLE_EQ(g.contr()->f_koef, right ? 0.7 : 0) << k;
    const double last = g.skeleton()->animation_length(ending) - 1;
    EXPECT_DOUBLE_EQ(g.skeleton()->frame(0), last) << k;
    g.step(60);
    EXPECT_DOUBLE_EQ(g.skeleton()->frame(0), last) << k;
    rights += right ? 1 : 0;
  }
  EXPECT_EQ(rights, 1);
}

// The intro tells the story without a colour; the task start speaks the colour and opens
// the chairs; a tap between them is a miss that only re-arms the hint.
TEST(Short46, TheTaskStartSpeaksTheColourAndATapBesideTheChairsIsAMiss) {
  ChoiceGame g;
  g.enter(kShort);
  ASSERT_TRUE(g.step_until([&] { return g.line_present("shorts_g46_p1"); }, 10 * 60));
  EXPECT_EQ(g.picture()->mt_enable, 0);
  ASSERT_TRUE(g.step_until([&] { return g.line_present("shorts_g46_p2_blue"); }, 20 * 60));
  EXPECT_EQ(g.picture()->mt_enable, 1);
  EXPECT_EQ(g.contr()->alarm[kAlarmIdleHint], 12 * 60);
  for (const auto& [dx, dy] : {std::pair{-115.0, 225.0}, std::pair{55.0, 225.0},
                               std::pair{0.0, -100.0}}) {
    g.tap(0, sx(dx), sy(dy));
    EXPECT_EQ(g.picture()->num, 0) << dx << "," << dy;
    EXPECT_EQ(g.picture()->mt_enable, 1);
    EXPECT_EQ(g.animation(), "idle");
    EXPECT_NEAR(g.contr()->alarm[kAlarmIdleHint], 12 * 60, 2);
  }
}

// On a replay the chairs take touches during the intro: a choice made then silences the
// task for good, whether the task start still comes or not.
TEST(Short46, AChoiceDuringTheReplaysIntroSilencesTheTask) {
  ChoiceGame g;
  global.is_game_restart = 1;
  g.enter(kShort);
  ASSERT_TRUE(g.step_until_open());
  g.step(2);
  ASSERT_TRUE(g.line_present("shorts_g46_p1")) << "the intro is speaking";
  g.tap_choice(g.target_place());
  EXPECT_EQ(g.picture()->done, 1);
  // A task start that still came would find the choice made and say nothing.
  g.contr()->alarm[kAlarmTaskStart] = 1;
  g.step(2);
  EXPECT_FALSE(task_line_heard(g));
  bool heard = false;
  ASSERT_TRUE(g.step_until([&] {
    heard = heard || task_line_heard(g);
    return g.contr()->finish_g == 1;
  }, 20 * 60));
  g.step(5 * 60);
  EXPECT_FALSE(heard || task_line_heard(g));
  EXPECT_DOUBLE_EQ(g.contr()->f_koef, 0.7);
}

}  // namespace
}  // namespace game::test
