/*
 * Checks what snd does with a sound: whether the switches let it start, whether it loops, and
 * whether it enters the sound session that ss_stop later empties. The call returns a playback
 * handle that tests false when nothing was started.
 */
#include <gtest/gtest.h>

#include "kit/sound_session.h"
#include "shell/sound.h"
#include "tests/shell/audio/audio_rooms.h"

namespace game::test {
namespace {

struct SwitchCase {
  int sound, music;
  const char* asset;
  bool plays;
};

TEST(Snd, SwitchesDecideWhatPlays) {
  const SwitchCase cases[] = {
      {1, 1, "snd_pop", true},      {1, 1, "snd_msc_tune", true},
      {1, 0, "snd_pop", true},      {1, 0, "snd_msc_tune", false},
      {0, 1, "snd_pop", false},     {0, 0, "snd_msc_tune", false},
      // The background music is not named as music: obj_bg tests the switches itself.
      {1, 0, "snd_music_bg", true},
  };
  for (const SwitchCase& c : cases) {
    AudioGame g;
    g.start(rm_menu);
    global.sound = c.sound;
    global.music = c.music;
    g.audio().clear_played();
    tc::PlayingSound s = snd(g.asset(c.asset));
    SCOPED_TRACE(std::string(c.asset) + " sound " + std::to_string(c.sound) + " music " +
                 std::to_string(c.music));
    EXPECT_EQ(static_cast<bool>(s), c.plays);
    EXPECT_EQ(g.audio().played().size(), c.plays ? 1u : 0u);
    // The pointer is tested first because no session need exist before something has been
    // recorded.
    EXPECT_EQ(global.sound_session && !global.sound_session->empty(), c.plays);
  }
}

TEST(Snd, LoopAndRecordArguments) {
  AudioGame g;
  g.start(rm_menu);
  tc::PlayingSound once = snd("snd_pop");
  tc::PlayingSound looped = snd("snd_pop", 1);
  tc::PlayingSound unrecorded = snd("snd_pop", 1, 3, 0);
  ASSERT_TRUE(once && looped && unrecorded);
  // At 60 frames a second this is 0.75 s, so the single pop is over and only the looping ones can
  // still sound.
  g.step(45);  // the pop lasts half a second
  EXPECT_FALSE(g.audio().is_playing(once));
  EXPECT_TRUE(g.audio().is_playing(looped));
  EXPECT_TRUE(g.audio().is_playing(unrecorded));

  // The session holds what was recorded; stopping it spares the unrecorded sound.
  ASSERT_TRUE(global.sound_session);
  // The pop that has already finished still counts, which makes two with the looped one; the
  // fourth argument of 0 kept the third sound out.
  EXPECT_EQ(global.sound_session->size(), 2u);
  ss_stop();
  g.step();
  EXPECT_FALSE(g.audio().is_playing(looped));
  EXPECT_TRUE(g.audio().is_playing(unrecorded));
  EXPECT_TRUE(global.sound_session->empty());
}

TEST(Snd, UnknownNameIsOneLineAndNone) {
  AudioGame g;
  g.start(rm_menu);
  g.audio().clear_played();
  tc::LogCapture cap;
  EXPECT_FALSE(snd("snd_no_such_thing"));
  EXPECT_EQ(cap.lines().size(), 1u);
  EXPECT_TRUE(g.audio().played().empty());
  ss_stop();  // no session yet: nothing to do
}

}  // namespace
}  // namespace game::test
