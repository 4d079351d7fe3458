// Short 10: the packets wear the choice colours, the planting of the chosen packet plays, and
// what grows shows the chosen colour.
#include "shorts/short_10/short_10.h"
#include "tests/shorts/common/one_picture_fixture.h"

namespace game::test {
namespace {

TEST(Short10, PacketsWearTheChoiceColoursLeftToRight) {
  OnePictureGame g;
  g.enter(10);
  auto* seeds = g.first<obj_short_10_seeds>();
  ASSERT_NE(seeds, nullptr);
  tc::Skeleton* s = g.skeleton();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->slot_colour("slot2_0"), seeds->col_1);
  EXPECT_EQ(s->slot_colour("slot0_0"), seeds->col_2);
  EXPECT_EQ(s->slot_colour("slot1_0"), seeds->col_3);
  EXPECT_EQ(g.animation(), "idle");
  EXPECT_DOUBLE_EQ(seeds->image_speed, 0) << "paused until the intro";
  EXPECT_EQ(seeds->depth, -1);
  ASSERT_TRUE(g.step_until_playable());
  EXPECT_DOUBLE_EQ(seeds->image_speed, 1);
}

// Each packet plants with its own animation; the plant shows the colour in slot3 when right,
// in slot4 when wrong.
TEST(Short10, PlantingShowsTheChosenColourAndHoldsItsLastPose) {
  const char* planting[] = {"option_3", "option_1", "option_2"};
  for (bool right : {true, false}) {
    OnePictureGame g;
    g.enter(10);
    ASSERT_TRUE(g.step_until_playable());
    const int place = right ? g.target_place() : g.wrong_place();
    g.tap_choice(place);
    const int chosen = g.picture()->col;
    tc::Skeleton* s = g.skeleton();
    EXPECT_EQ(g.animation(), planting[place - 1]);
    const char* painted = right ? "slot3_" : "slot4_";
    const char* untouched = right ? "slot4_" : "slot3_";
    for (const char* k : {"0", "1"}) {
      EXPECT_EQ(s->slot_colour(std::string(painted) + k), chosen) << right;
      EXPECT_NE(s->slot_colour(std::string(untouched) + k), chosen) << right;
    }
    EXPECT_TRUE(g.audio().is_playing(g.audio().find("snd_short_10_tap")));
    EXPECT_TRUE(g.audio().is_playing(
        g.audio().find(right ? "snd_short_10_right" : "snd_short_10_wrong")));
    ASSERT_TRUE(g.step_until([&] { return g.animation() != planting[place - 1]; }, 120));
    EXPECT_EQ(g.animation(), right ? "right" : "wrong");
    EXPECT_EQ(g.contr()->finish_g, 0);
    ASSERT_TRUE(g.step_until_finished(120));
    g.step(100);
    EXPECT_EQ(g.animation(), right ? "right" : "wrong") << "holds its final pose";
  }
}

}  // namespace
}  // namespace game::test
