/*
 * Checks the on-screen list of sounds kept by obj_snd_visualizer and the plain playback call
 * sndPlay. snd_vis and snd_for_zvuk add entries to arr_s, snd_vis_del takes them out by sound, and
 * a step draws what is left. The fixture creates the visualizer in the menu room before each test,
 * so the entries have an object to land in.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/gfx/null_renderer.h"
#include "shell/sound_visualizer.h"
#include "tests/shell/audio/audio_rooms.h"

namespace game::test {
namespace {

using Entry = obj_snd_visualizer::Entry;

class SoundAids : public ::testing::Test {
 protected:
  void SetUp() override {
    g.start(rm_menu);
    vis = tc::create<obj_snd_visualizer>(0, 0);
  }
  AudioGame g;
  tc::Ref<obj_snd_visualizer> vis;
};

TEST_F(SoundAids, EntryKindFollowsTheArgumentsGiven) {
  tc::SoundAsset pop = g.asset("snd_pop");
  snd_vis(pop);
  snd_vis(pop, 1);
  snd_vis(pop, 0, 4);
  ASSERT_EQ(vis->arr_s.size(), 3u);
  // In call order: the sound alone gives kind 0 with extra 20, a second argument of 1 gives kind 2
  // with extra 0, and a third argument of 4 gives kind 1 with extra 5, one more than was passed.
  const int kinds[] = {0, 2, 1};
  const int extras[] = {20, 0, 5};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(vis->arr_s[i].name, "snd_pop");
    EXPECT_EQ(vis->arr_s[i].kind, kinds[i]);
    EXPECT_EQ(vis->arr_s[i].extra, extras[i]);
  }

  // Silent under the switches: no entry.
  global.music = 0;
  snd_vis(g.asset("snd_msc_tune"));
  global.sound = 0;
  snd_vis(pop);
  EXPECT_EQ(vis->arr_s.size(), 3u);

  snd_vis_del(pop);
  EXPECT_TRUE(vis->arr_s.empty());
}

TEST_F(SoundAids, OverlayDrawsOneColouredLinePerEntry) {
  vis->arr_s = {{"snd_pop", 0, 20}, {"snd_pop", 1, 11}, {"snd_pop", 2, 0}};
  g.renderer().set_recording(true);
  g.step();
  std::vector<tc::DrawCall> lines;
  for (const tc::DrawCall& c : g.renderer().calls())
    if (c.op == "sprite" && c.alpha == 0.7) lines.push_back(c);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].colour, tc::rgb(0, 255, 0));
  EXPECT_EQ(lines[1].colour, tc::rgb(0, 0, 255));
  EXPECT_EQ(lines[2].colour, tc::rgb(255, 0, 0));
  EXPECT_NEAR(lines[1].corner[0].y - lines[0].corner[0].y, 24, 1e-3);
}

TEST_F(SoundAids, OverlayKeepsFiveAndEmptiesAtRoomEnd) {
  // Seven names go in and the oldest two, n0 and n1, drop out.
  for (int i = 0; i < 7; ++i) snd_for_zvuk("n" + std::to_string(i));
  ASSERT_EQ(vis->arr_s.size(), 5u);
  EXPECT_EQ(vis->arr_s.front().name, "n2");
  EXPECT_EQ(vis->arr_s.back().name, "n6");
  // A persistent object outlives the room change, so the list found empty is the same one, cleared
  // at the room end.
  vis->persistent = true;
  g.go(rm_parental);
  EXPECT_TRUE(vis->arr_s.empty());
  g.step();  // the overlay draws an empty list without trouble
}

TEST_F(SoundAids, PlainRecordOfAMissingFile) {
  std::filesystem::path project = g.save_dir() / "project";
  global.project_directory = project.string();
  struct Case {
    int os_type;
    bool copied;
  };
  for (Case c : {Case{4, false}, Case{0, true}}) {
    global.os_type = c.os_type;
    tc::Ref<Listener> l = g.listener();
    tc::LogCapture cap;
    // The number in the name gives each case its own file, so a copy made for one cannot satisfy
    // the other.
    std::string path = "sfx/missing_" + std::to_string(c.os_type) + ".ogg";
    EXPECT_FALSE(sndPlay(path, l, 2));
    EXPECT_EQ(l->heard.size(), 1u);
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_FALSE(voice_line_active());
    EXPECT_EQ(std::filesystem::exists(project / "datafiles" / path), c.copied) << c.os_type;
  }
}

TEST_F(SoundAids, PlainRecordPlaysAtItsGainWithoutTurningGameSoundsDown) {
  tc::Ref<obj_fsnd> r = sndPlay("en/line_1s.ogg", {}, 0, 0, 0.5, 1.5);
  ASSERT_TRUE(r);
  g.step(3);
  EXPECT_DOUBLE_EQ(g.audio().gain(r->sound), 0.5);
  EXPECT_DOUBLE_EQ(g.audio().pitch(r->sound), 1.5);
  // A voice line would have brought this group down to 0.5 by the third frame.
  EXPECT_DOUBLE_EQ(g.group0(), 1);
}

}  // namespace
}  // namespace game::test
