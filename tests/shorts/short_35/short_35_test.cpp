// Short 35, the builder's paint: buckets side by side whose shared edges go to the left one,
// the one winning bucket, the dip before the cheer or the frown, and the house taking the
// colour only when the brush touches it.
#include <string>

#include "shorts/short_35/short_35.h"
#include "tests/shorts/common/picture_choice_fixture.h"

namespace game::test {
namespace {

constexpr int kShort = 35;
constexpr int kUnpainted = 16777215;

double ax(double dx) { return framework_global().g_x + (-155 + dx) * global.g_scale; }
double ay(double dy) { return framework_global().g_y + (220 + dy) * global.g_scale; }

TEST(Short35, BucketsTouchAndASharedEdgeGoesToTheLeftOne) {
  ChoiceGame g;
  g.enter(kShort);
  ChoicePicture* p = g.picture();
  ASSERT_NE(dynamic_cast<obj_short_35_builder*>(p), nullptr);
  const double edges[4] = {-80, 80, 240, 400};
  for (int k = 1; k <= 3; ++k) {
    expect_choice_rect(*p, k, ax(edges[k - 1]), ax(edges[k]), ay(-90), ay(90));
    EXPECT_NEAR(p->hint_x(k), ax(160 * (k - 1)), 1e-9) << k;
  }
  struct Point {
    double dx, dy;
    int choice;
  };
  const Point points[] = {{80, 0, 1},  {240, 0, 2},   {80, 90, 1},   {240, -90, 2},
                          {-80, 0, 1}, {400, 0, 3},   {-81, 0, 0},   {401, 0, 0},
                          {0, -91, 0}, {160, 91, 0}};
  for (const Point& pt : points)
    EXPECT_EQ(p->choice_at(ax(pt.dx), ay(pt.dy)), pt.choice) << pt.dx << "," << pt.dy;
  EXPECT_DOUBLE_EQ(p->image_speed, 1) << "the builder is never frozen";
  EXPECT_EQ(g.contr()->name, "colored_glue");

  ASSERT_TRUE(g.step_until_playable());
  g.tap(0, ax(80), ay(0));
  EXPECT_EQ(p->num, 1);
  EXPECT_EQ(g.animation(), "action_1");
}

// The bristles start in the first bucket's colour (its prefix takes them) and the house
// waits white; the decision paints the bristles and the splashes, the brush's touch the
// house.
TEST(Short35, TheHouseTakesTheColourWhenTheBrushTouchesIt) {
  ChoiceGame g;
  g.enter(kShort);
  ChoicePicture* p = g.picture();
  tc::Skeleton* s = g.skeleton();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->slot_colour("slot1_1"), p->col_1);
  EXPECT_EQ(s->slot_colour("slot2_1"), p->col_2);
  EXPECT_EQ(s->slot_colour("slot3_1"), p->col_3);
  EXPECT_EQ(s->slot_colour("slot1_3"), p->col_1);
  EXPECT_EQ(s->slot_colour("slot4_wall"), kUnpainted);
  ASSERT_TRUE(g.step_until_playable());
  g.tap_choice(3);
  EXPECT_EQ(s->slot_colour("slot1_3"), p->col_3);
  EXPECT_EQ(s->slot_colour("slot5_splats"), p->col_3);
  EXPECT_EQ(s->slot_colour("slot4_wall"), kUnpainted) << "not before the brush gets there";
  ASSERT_TRUE(g.step_until([&] { return s->slot_colour("slot4_wall") != kUnpainted; }, 120));
  EXPECT_EQ(g.animation(), "action_3") << "painted during the dip's animation";
  EXPECT_EQ(s->slot_colour("slot4_wall"), p->col_3);
}

TEST(Short35, ExactlyOneBucketWinsAfterItsOwnDip) {
  int rights = 0;
  for (int k = 1; k <= 3; ++k) {
    ChoiceGame g;
    g.enter(kShort);
    ASSERT_TRUE(g.step_until_playable());
    g.tap_choice(k);
    ChoicePicture* p = g.picture();
    ASSERT_EQ(p->num, k);
    const bool right = p->col == kBlue;
    const std::string dip = "action_" + std::to_string(k);
    EXPECT_EQ(g.animation(), dip);
    EXPECT_TRUE(g.sound_playing("snd_short_35_tap"));
    EXPECT_TRUE(g.sound_playing("snd_short_35_choice_" + std::to_string(k)));
    EXPECT_FALSE(g.sound_playing("snd_short_35_idle"));
    ASSERT_TRUE(g.step_until([&] { return g.animation() != dip; }, 200)) << k;
    EXPECT_EQ(g.animation(), right ? "action_4" : "action_5") << k;
    EXPECT_TRUE(g.sound_playing(right ? "snd_short_35_right" : "snd_short_35_wrong")) << k;
    EXPECT_EQ(g.contr()->finish_g, 0) << "the game waits for the second stage";
    ASSERT_TRUE(g.step_until_finished()) << k;
    EXPECT_DOUBLE_EQ(g.contr()->f_koef, right ? 0.7 : 0) << k;
    const double held = g.skeleton()->frame(0);
    g.step(60);
    EXPECT_DOUBLE_EQ(g.skeleton()->frame(0), held);
    rights += right ? 1 : 0;
  }
  EXPECT_EQ(rights, 1);
}

}  // namespace
}  // namespace game::test
