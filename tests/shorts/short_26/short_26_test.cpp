// Short 26, the coloured musician: the strings' own touch box, the pluck, the two-second
// wait, the slide, the musician's ending with the music turned down and the stage's hum
// coming back behind the end panel.
#include "shorts/short_26/short_26.h"
#include "shell/sound.h"
#include "tests/shorts/common/picture_choice_fixture.h"

namespace game::test {
namespace {

// Plucks the strings by tapping and follows what comes after: the wait, the slide of the strings,
// the musician's tune and the finish. Two objects share the work: the strings take the tap, and
// the musician plays the ending once they slide. SetUp enters the room for every test, so a test
// only has to wait for the intro before it taps.
class Short26 : public ::testing::Test {
 protected:
  void SetUp() override { g.enter(26, kBlue, "blue"); }
  obj_short_26_guitar* strings() { return g.first<obj_short_26_guitar>(); }
  obj_short_26_artist* artist() { return g.first<obj_short_26_artist>(); }
  double music_gain() {
    // If the music is not found the result is -1, which can match neither of the gains expected
    // below.
    tc::SoundAsset m = g.audio().find(snd_music_bg);
    return m ? g.audio().gain(m) : -1;
  }
  ChoiceGame g;
};

TEST_F(Short26, StringsStandOffTheSceneCentreAndTheMusicianWaitsForTheIntro) {
  const FrameworkGlobals& fw = framework_global();
  EXPECT_DOUBLE_EQ(strings()->x, fw.g_x + 20 * global.g_scale);
  EXPECT_DOUBLE_EQ(strings()->y, fw.g_y - 30 * global.g_scale);
  EXPECT_EQ(strings()->depth, -2);
  ASSERT_NE(artist(), nullptr);
  EXPECT_EQ(artist()->depth, -1);
  EXPECT_EQ(artist()->image_speed, 0);
  tc::Skeleton* s = g.skeleton();
  EXPECT_EQ(s->slot_colour("slot1"), strings()->col_1);
  EXPECT_EQ(s->slot_colour("slot3"), strings()->col_3);
  ASSERT_TRUE(g.step_until_playable());
  EXPECT_EQ(artist()->image_speed, 1);
}

TEST_F(Short26, PressesOutsideTheStringsTouchBoxDoNothingAtAll) {
  ASSERT_TRUE(g.step_until_playable());
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  // Inside string 1's rectangle but in its leftmost 20 units; and string 3's below +290.
  for (auto [px, py] : {std::pair{fw.g_x - 310 * s, fw.g_y + 140 * s},
                        std::pair{fw.g_x - 100 * s, fw.g_y + 300 * s}}) {
    // The point does lie on a string's rectangle, so it is the touch box that turns the press
    // away.
    ASSERT_NE(strings()->choice_at(px, py), 0);
    g.tap(0, px, py);
    EXPECT_EQ(strings()->num, 0);
    EXPECT_EQ(g.contr()->first_press, 0) << "not even a miss";
  }
}

TEST_F(Short26, PluckWaitSlideAndTheMusicianPlays) {
  ASSERT_TRUE(g.step_until_playable());
  const double start = strings()->y;
  g.tap_choice(g.target_place());
  const std::string pluck = "action_string_" + std::to_string(g.target_place());
  EXPECT_EQ(g.animation(), pluck);
  EXPECT_TRUE(g.sound_playing("snd_short_26_pluck"));
  EXPECT_FALSE(g.sound_playing("snd_short_26_idle"));
  EXPECT_EQ(g.hand(), nullptr);
  ASSERT_TRUE(g.step_until([&] { return g.animation() == "idle"; }, 120))
      << "the strings go back to idle";
  // 120 - 2 - 45 = 73 steps, which stops well short of the two seconds.
  g.step(2 * 60 - 2 - 45);
  // Still waiting: nothing moved, the musician idles.
  EXPECT_DOUBLE_EQ(strings()->y, start);
  EXPECT_EQ(animation_of(*artist()), "idle");
  ASSERT_TRUE(g.step_until([&] { return strings()->sliding == 1; }, 60));
  EXPECT_EQ(animation_of(*artist()), "action1");
  EXPECT_TRUE(g.sound_playing("snd_short_26_right"));
  EXPECT_DOUBLE_EQ(music_gain(), 0.3);
  g.step(3);
  // Three steps of 10 make 30. The tolerance allows one step more or less, with a little extra for
  // rounding.
  EXPECT_NEAR(strings()->y, start + 30, 10.0001) << "10 room units a frame";
  g.step(60);
  // At scale 1 the way of 320 units takes 32 steps, so after 60 more the strings have long
  // stopped.
  EXPECT_DOUBLE_EQ(strings()->y, start + 320 * global.g_scale) << "and there it stays";

  ASSERT_TRUE(g.step_until_finished(400));
  EXPECT_EQ(animation_of(*artist()), "idle");
  EXPECT_DOUBLE_EQ(music_gain(), 1);
  EXPECT_TRUE(g.sound_playing("snd_short_26_idle")) << "the stage hums behind the end panel";
  EXPECT_DOUBLE_EQ(g.contr()->f_koef, 0.7);
}

TEST_F(Short26, AWrongStringEndsWithTheSourTune) {
  ASSERT_TRUE(g.step_until_playable());
  g.tap_choice(g.wrong_place());
  // The limit of 200 steps has to cover both the pluck and the 120 steps of waiting.
  ASSERT_TRUE(g.step_until([&] { return animation_of(*artist()) == "action2"; }, 200));
  EXPECT_TRUE(g.sound_playing("snd_short_26_wrong"));
  ASSERT_TRUE(g.step_until_finished(400));
  EXPECT_DOUBLE_EQ(g.contr()->f_koef, 0);
  EXPECT_TRUE(g.line_present("shorts_inspiration_5"));
}

}  // namespace
}  // namespace game::test
