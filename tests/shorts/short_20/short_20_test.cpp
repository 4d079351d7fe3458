// Short 20, tricycle repair: the pots hold the choice colours, the bare tricycle and its
// saddle the pale metal, and only the frame takes the chosen paint.
#include "shorts/short_20/short_20.h"
#include "tests/shorts/common/picture_choice_fixture.h"

namespace game::test {
namespace {

// Reads the slot colours of the tricycle's skeleton on entry, over many entries, and after a right
// and a wrong tap. The shared ChoiceGame enters the short with a given target colour and does the
// tapping and stepping. Tests that loop build a new game on each pass, so no choice or ending
// carries over in it.
TEST(Short20, PotsTakeTheChoicesAndTheTricycleStandsBare) {
  ChoiceGame g;
  g.enter(20, kOrange, "orange");
  auto* t = g.first<obj_short_20_tricycle>();
  ASSERT_NE(t, nullptr);
  tc::Skeleton* s = g.skeleton();
  ASSERT_FALSE(s->is_fallback());
  EXPECT_EQ(s->slot_colour("slot2"), t->col_1);
  EXPECT_EQ(s->slot_colour("slot4"), t->col_2) << "the pot, not the bare metal of its prefix";
  EXPECT_EQ(s->slot_colour("slot5"), t->col_3);
  EXPECT_EQ(s->slot_colour("slot1"), kTricycleBare);
  EXPECT_EQ(s->slot_colour("slot4_1"), kTricycleBare);
  EXPECT_EQ(t->image_speed, 1) << "the tricycle is not frozen";
}

TEST(Short20, NeitherWhiteNorBlackIsOffered) {
  // One entry shows just three colours, so thirty new games give ninety looks at what is offered.
  for (int run = 0; run < 30; ++run) {
    ChoiceGame g;
    g.enter(20, kPink, "pink");
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NE(g.picture()->colour_field(k), kWhite);
      EXPECT_NE(g.picture()->colour_field(k), kBlack);
    }
    g.world().goto_room(rm_menu);
    g.step();
  }
}

TEST(Short20, TheFrameTakesTheChosenPaintRightOrWrong) {
  for (bool right : {true, false}) {
    ChoiceGame g;
    g.enter(20, kBlue, "blue");
    ASSERT_TRUE(g.step_until_playable());
    // Both outcomes run through the same checks; only the tapped place differs, and with it the
    // animation, the sound and the score.
    const int place = right ? g.target_place() : g.wrong_place();
    g.tap_choice(place);
    const int chosen = g.picture()->colour_field(place);
    // The frame wears the colour of the tapped pot even when that is the wrong one.
    EXPECT_EQ(g.skeleton()->slot_colour("slot1"), chosen);
    EXPECT_EQ(g.skeleton()->slot_colour("slot4_1"), kTricycleBare) << "the saddle stays bare";
    EXPECT_EQ(g.animation(), right ? "action_1" : "action_2");
    EXPECT_TRUE(g.sound_playing("snd_short_20_tap"));
    EXPECT_TRUE(g.sound_playing(right ? "snd_short_20_right" : "snd_short_20_wrong"));
    ASSERT_TRUE(g.step_until_finished(300));
    EXPECT_EQ(g.picture()->image_speed, 0) << "the ending holds its frame";
    EXPECT_DOUBLE_EQ(g.contr()->f_koef, right ? 0.7 : 0);
  }
}

}  // namespace
}  // namespace game::test
