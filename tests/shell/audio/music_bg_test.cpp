/*
 * Follows the persistent backdrop object through room changes and checks when its music starts,
 * keeps playing, returns to full gain or stops. Each game starts in rm_start, whose creation code
 * makes the object, and takes one step before the test looks at it or moves on. Music is judged in
 * two ways: the played log counts starts, while is_playing tells whether a sound is still running.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/runtime/real.h"
#include "shell/music_bg.h"
#include "shell/sprites.h"
#include "tests/shell/audio/audio_rooms.h"

namespace game::test {
namespace {

// The log gains an entry per start, so a loop that carries on counts once and a restart on a room
// change would show up as a second one.
long music_starts(AudioGame& g) {
  const auto& p = g.audio().played();
  return std::count(p.begin(), p.end(), std::string(snd_music_bg));
}

TEST(Backdrop, StartRoomLoadsBackdropButNoMusic) {
  AudioGame g;
  g.start(rm_start);
  g.step();
  obj_bg* b = bg();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->persistent);
  EXPECT_TRUE(b->msc.none());
  EXPECT_EQ(music_starts(g), 0);
  EXPECT_TRUE(picture_exists(b->sprite_index));
  EXPECT_NE(b->sprite_index, fallback_picture());
  EXPECT_EQ(b->sprite_index, named_picture("spr_bg_menu"));
  // The centre of a 575 by 1024 area, so 287.5 and 512.
  EXPECT_DOUBLE_EQ(b->x, 575 / 2.0);
  EXPECT_DOUBLE_EQ(b->y, 1024 / 2.0);
}

TEST(Backdrop, MusicStartsOnceAndCarriesAcrossRooms) {
  AudioGame g;
  g.start(rm_start);
  g.step();
  g.go(rm_menu);
  tc::SoundAsset music = g.asset(snd_music_bg);
  EXPECT_TRUE(g.audio().is_playing(music));
  EXPECT_EQ(bg()->msc.asset, music);
  g.step(90);  // longer than the test tune: it loops
  EXPECT_TRUE(g.audio().is_playing(music));

  // Room changes neither stop nor restart it; the backdrop is loaded again in each room.
  for (int room : {rm_short(3), rm_parental, rm_short(56), rm_menu}) {
    g.go(room);
    EXPECT_TRUE(g.audio().is_playing(music)) << room;
    EXPECT_TRUE(picture_exists(bg()->sprite_index)) << room;
  }
  EXPECT_EQ(music_starts(g), 1);
}

TEST(Backdrop, SwitchesKeepMusicFromStarting) {
  struct Case {
    int sound, music;
  };
  // Either switch at 0 is enough to hold the music back; the test above covers the case where it
  // does start.
  for (Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}}) {
    AudioGame g;
    global.sound = c.sound;
    global.music = c.music;
    g.start(rm_start);
    g.step();
    g.go(rm_menu);
    g.go(rm_short(0));
    EXPECT_EQ(music_starts(g), 0) << c.sound << c.music;
    EXPECT_FALSE(bg()->msc.none());  // chosen, just not started
  }
}

TEST(Backdrop, LoweredMusicStaysDownOnlyBetweenRotationShorts) {
  struct Case {
    int room;
    double gain;
  };
  // Coming from short 3, the lowered gain of 0.2 survives in shorts 0 and 54, while the menu, the
  // parents' room and shorts 56 to 58 bring it back to 1.
  const Case cases[] = {{rm_short(0), 0.2},  {rm_short(54), 0.2}, {rm_menu, 1},
                        {rm_parental, 1},    {rm_short(56), 1},   {rm_short(57), 1},
                        {rm_short(58), 1}};
  for (const Case& c : cases) {
    AudioGame g;
    g.start(rm_start);
    g.step();
    g.go(rm_short(3));
    tc::SoundAsset music = g.asset(snd_music_bg);
    g.audio().set_gain(music, 0.2);  // as a hint does while the bear speaks
    g.go(c.room);
    EXPECT_TRUE(tc::approx_eq(g.audio().gain(music), c.gain)) << c.room;
  }
}

TEST(Backdrop, SwitchHelpers) {
  AudioGame g;
  g.start(rm_start);
  g.step();
  g.go(rm_parental);
  obj_bg* b = bg();
  tc::SoundAsset music = g.asset(snd_music_bg);

  b->msc_stop();
  g.step();
  EXPECT_TRUE(b->msc.none());
  EXPECT_FALSE(g.audio().is_playing(music));

  b->msc_start_looped();
  ASSERT_TRUE(b->msc.sound);
  g.step(90);
  EXPECT_TRUE(g.audio().is_playing(b->msc.sound));

  // Playing msc once adds a second, single playback and leaves msc as it was.
  tc::PlayingSound before = b->msc.sound;
  // Emptied so that the loop started above is not counted along with the single playback.
  g.audio().clear_played();
  b->msc_play_once();
  EXPECT_EQ(music_starts(g), 1);
  EXPECT_EQ(b->msc.sound, before);

  b->msc_stop();
  g.step();
  EXPECT_FALSE(g.audio().is_playing(before));
}

}  // namespace
}  // namespace game::test
