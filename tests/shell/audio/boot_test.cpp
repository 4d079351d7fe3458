/*
 * Runs the shell's start-up and its voice lookup without the plain rooms of the other audio tests,
 * and checks which sounds were started and which file a line resolves to. The first test boots a
 * new game for each switch setting and reads the audio log once the start room is left; the others
 * start directly in that room.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "game/rooms.h"
#include "shell/music_bg.h"
#include "shell/sound.h"
#include "shell/voice.h"
#include "tests/shell/shell_fixture.h"

namespace game::test {
namespace {

// The whole start-up with the built sounds and voice lines: what a player hears first.
TEST(AudioBoot, SplashJingleThenBackgroundMusic) {
  struct Case {
    int sound;
    bool heard;
  };
  for (Case c : {Case{1, true}, Case{0, false}}) {
    ShellGame g;
    g.seed_settings({{"sound", c.sound}, {"music", c.sound}});
    g.boot();
    // At most 600 frames are allowed for leaving the start room; the further step lets the next
    // room run before the log is read.
    g.step_until([&] { return g.world().current_room() != rm_start; }, 60 * 10);
    g.step();
    const auto& played = g.audio().played();
    auto has = [&](const char* name) {
      return std::find(played.begin(), played.end(), name) != played.end();
    };
    EXPECT_EQ(has(snd_jingle), c.heard);
    EXPECT_EQ(g.audio().is_playing(g.audio().lookup(snd_music_bg)), c.heard);
    ASSERT_NE(bg(), nullptr);
  }
}

TEST(AudioBoot, EveryShellLineIsBuiltIn) {
  ShellGame g;
  g.start(rm_start);
  for (const char* line : {"parent_corner", "shorts_inspiration_1", "shorts_inspiration_5"}) {
    EXPECT_TRUE(find_voice_file(voice_path("en", line))) << line;
  }
  for (const char* name : {snd_click, snd_click2, snd_jingle, snd_music_bg})
    EXPECT_TRUE(g.audio().lookup(name)) << name;
}

TEST(AudioBoot, LinesComeFromTheLanguagePackElseTheBuiltInEnglish) {
  ShellGame g;
  g.fakes.packs->pack_root = std::string(TC_SHELL_AUDIO_DATA) + "/voice";
  g.start(rm_start);
  global.current_mod = "de";
  tc::Ref<obj_fsnd> from_pack = snd_lfplay("both");
  ASSERT_TRUE(from_pack);
  EXPECT_EQ(from_pack->f_name, "de/both.ogg");
  stop_voice_lines();
  // Both calls use the default priority, and a line still alive refuses an equal one, so the
  // stopped line gets time to end first.
  g.step(12);
  tc::Ref<obj_fsnd> built_in = snd_lfplay("parent_corner");
  ASSERT_TRUE(built_in);
  EXPECT_EQ(built_in->f_name, "en/parent_corner.ogg");
}

}  // namespace
}  // namespace game::test
