// Short 11: keys in the choice colours, a lock in the target colour, and the chosen key's try.
#include "shorts/short_11/short_11.h"
#include "tests/shorts/common/one_picture_fixture.h"

namespace game::test {
namespace {

// The key slots do not run in colour order: col_1 is worn by slot1, col_2 by slot0 and col_3 by
// slot2. The green given to enter must reach both lock slots, 3 and 4.
TEST(Short11, KeysWearTheChoiceColoursAndTheLockTheTarget) {
  OnePictureGame g;
  g.enter(11, kGreen, "green");
  auto* lock = g.first<obj_short_11_lock>();
  ASSERT_NE(lock, nullptr);
  tc::Skeleton* s = g.skeleton();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->slot_colour("slot1_0"), lock->col_1);
  EXPECT_EQ(s->slot_colour("slot0_0"), lock->col_2);
  EXPECT_EQ(s->slot_colour("slot2_0"), lock->col_3);
  EXPECT_EQ(s->slot_colour("slot3_0"), kGreen);
  EXPECT_EQ(s->slot_colour("slot4_0"), kGreen);
}

TEST(Short11, TheChosenKeyTriesTheLockAndTheGameEndsWithItsLastPose) {
  for (bool right : {true, false}) {
    OnePictureGame g;
    g.enter(11);
    ASSERT_TRUE(g.step_until_playable());
    const int place = right ? g.target_place() : g.wrong_place();
    g.tap_choice(place);
    // The name joins place and outcome, so a right choice at place 2 must play key2_right.
    const std::string tried = "key" + std::to_string(place) + (right ? "_right" : "_wrong");
    EXPECT_EQ(g.animation(), tried);
    EXPECT_EQ(g.picture()->mt_enable, 0) << "the lock takes no second key";
    EXPECT_TRUE(g.audio().is_playing(
        g.audio().find(right ? "snd_short_11_right" : "snd_short_11_wrong")));
    ASSERT_TRUE(g.step_until_finished(120));
    EXPECT_DOUBLE_EQ(g.contr()->f_koef, right ? 0.7 : 0);
    // A hundred further steps after the finish show that no idle or other animation replaces the
    // key's last pose.
    g.step(100);
    EXPECT_EQ(g.animation(), tried);
  }
}

}  // namespace
}  // namespace game::test
