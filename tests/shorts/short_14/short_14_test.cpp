// Short 14: a monster in the target colour, foods in the choice colours, idle chatter until
// it is fed, and the feeding.
#include "shorts/short_14/short_14.h"
#include "tests/shorts/common/one_picture_fixture.h"

namespace game::test {
namespace {

TEST(Short14, TheMonsterWearsTheTargetAndTheFoodsTheChoiceColours) {
  OnePictureGame g;
  g.enter(14, kPink, "pink");
  auto* m = g.first<obj_short_14_monster>();
  ASSERT_NE(m, nullptr);
  tc::Skeleton* s = g.skeleton();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->slot_colour("slot_body"), kPink);
  EXPECT_EQ(s->slot_colour("slot_ear"), kPink);
  EXPECT_EQ(s->slot_colour("slot0_0"), m->col_1);
  EXPECT_EQ(s->slot_colour("slot1_0"), m->col_2);
  EXPECT_EQ(s->slot_colour("slot2_0"), m->col_3);
  EXPECT_EQ(g.animation(), "idle_0");
}

TEST(Short14, ChattersFourSecondsInThenEveryEightUntilFed) {
  OnePictureGame g;
  global.sound = 0;  // the chatter needs no speech; the timeline keeps going without it
  g.enter(14);
  obj_short_14_monster* m = g.first<obj_short_14_monster>();
  g.step(4 * 60 - 1);
  EXPECT_EQ(g.animation(), "idle_0");
  g.step();
  const std::string first = g.animation();
  EXPECT_TRUE(first == "idle_1" || first == "idle_2") << first;
  ASSERT_TRUE(g.step_until([&] { return g.animation() == "idle_0"; }, 120));
  EXPECT_NEAR(m->alarm[0], 8 * 60 - 50, 3) << "the next chatter 8 seconds after the last";

  ASSERT_TRUE(g.step_until_playable());
  g.tap_choice(g.target_place());
  EXPECT_EQ(g.animation(), "action_" + std::to_string(g.target_place()));
  g.step(20 * 60);
  EXPECT_EQ(g.animation(), "idle_0");
  EXPECT_EQ(m->alarm[0], -1) << "no chatter once fed";
}

TEST(Short14, FeedingPlaysTheAnswerThenReturnsToIdle) {
  for (bool right : {true, false}) {
    OnePictureGame g;
    g.enter(14);
    ASSERT_TRUE(g.step_until_playable());
    const int place = right ? g.target_place() : g.wrong_place();
    g.tap_choice(place);
    EXPECT_EQ(g.picture()->done, 1);
    EXPECT_TRUE(g.audio().is_playing(g.audio().find("snd_short_14_food" + std::to_string(place))));
    const std::string answer = right ? "action_tru_0" : "action_wrong_0";
    ASSERT_TRUE(g.step_until([&] { return g.animation() == answer; }, 120));
    // The eaten food stays eaten through the answer; the other two wait on their plates.
    for (int food = 1; food <= 3; ++food)
      EXPECT_DOUBLE_EQ(*g.skeleton()->slot_alpha("slot" + std::to_string(food - 1) + "_0"),
                       food == place ? 0 : 1)
          << food;
    EXPECT_TRUE(g.audio().is_playing(
        g.audio().find(right ? "snd_short_14_right" : "snd_short_14_wrong")));
    EXPECT_EQ(g.contr()->finish_g, 0);
    ASSERT_TRUE(g.step_until_finished(120));
    EXPECT_EQ(g.animation(), "idle_0");
    EXPECT_DOUBLE_EQ(g.contr()->f_koef, right ? 0.7 : 0);
  }
}

}  // namespace
}  // namespace game::test
