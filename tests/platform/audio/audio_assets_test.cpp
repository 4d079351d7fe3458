// Name table, asset playback, gains, priorities and sound groups.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/runtime/real.h"
#include "tests/platform/audio/audio_fixture.h"

namespace tc::test {
namespace {

TEST(AudioNameTable, BuildsFromGroupFoldersAndLooksNamesUpAtRunTime) {
  auto a = make_audio(AudioOutput::silent);
  // The eight sounds listed below, plus snd_short_50_cup1 and snd_short_50_cup3, which later tests
  // play.
  EXPECT_EQ(a->asset_count(), 10);
  struct Case {
    std::string name;
    int group;
  };
  const Case cases[] = {
      {"snd_click", 0},  {"snd_short_50_cup" + std::to_string(2), 0},
      {"snd_loop", 0},   {"snd_top", 0},
      {"snd_jingle", 1}, {"snd_music_bg", 1},
      {"snd_far", 7},    {"snd_broken", 7},
  };
  for (const Case& c : cases) {
    SoundAsset s = a->find(c.name);
    ASSERT_TRUE(s) << c.name;
    EXPECT_EQ(a->name(s), c.name);
    EXPECT_EQ(a->group(s), c.group) << c.name;
  }
  // A folder that is not a group number and a file that is not an OGG are not sounds.
  EXPECT_FALSE(a->lookup("snd_ignored"));
  EXPECT_FALSE(a->lookup("readme"));
  // An empty handle answers with -1 rather than 0, because 0 is a real group.
  EXPECT_EQ(a->group(SoundAsset{}), -1);
  EXPECT_EQ(a->name(SoundAsset{}), "");
}

TEST(AudioNameTable, UnknownNameIsOneDebugLineAndPlaysNothing) {
  auto a = make_audio(AudioOutput::loopback);
  LogCapture cap;
  // This lookup writes the only log line. The calls after it get an empty handle and must do
  // nothing, silently, so callers need not check the result of find.
  SoundAsset s = a->find("snd_short_50_cup" + std::to_string(9));
  EXPECT_FALSE(s);
  EXPECT_FALSE(a->play(s));
  a->set_gain(s, 0.5);
  a->stop(s);
  EXPECT_FALSE(a->is_playing(s));
  EXPECT_EQ(cap.lines().size(), 1u);
  EXPECT_EQ(cap.count("snd_short_50_cup9"), 1);
  EXPECT_TRUE(a->played().empty());
  EXPECT_EQ(a->voice_count(), 0);
  // lookup is the quiet form, for callers that test a name themselves.
  cap.clear();
  EXPECT_FALSE(a->lookup("snd_nothing"));
  EXPECT_TRUE(cap.lines().empty());
}

TEST(AudioNameTable, MissingFolderAndTakenNamesAddNothing) {
  auto a = make_audio(AudioOutput::silent);
  LogCapture cap;
  EXPECT_EQ(a->add_assets(recording("no_such_folder")), 0);
  EXPECT_EQ(cap.count("no sound folder"), 1);
  // The name is taken, so the call fails and the first entry stays as it was: snd_click keeps
  // group 0 and does not move to 3.
  EXPECT_FALSE(a->add_asset("snd_click", recording("tone_2s.ogg"), 3));
  EXPECT_EQ(a->group(a->find("snd_click")), 0);
  // Loading the same folder again finds every name taken, so nothing is added and the table still
  // holds ten sounds.
  EXPECT_EQ(a->add_assets(recording("sounds")), 0);
  EXPECT_EQ(cap.count("duplicate sound name"), 10);
  EXPECT_EQ(a->asset_count(), 10);
}

TEST(AudioNameTable, UndecodableAssetFailsEachPlayWithOneLine) {
  auto a = make_audio(AudioOutput::loopback);
  SoundAsset broken = a->find("snd_broken");
  // The file has a place in the table although it cannot be decoded. Building the table does not
  // reveal the fault; playing the sound does.
  ASSERT_TRUE(broken);
  LogCapture cap;
  EXPECT_FALSE(a->play(broken));
  // Neither looping nor a high priority changes the outcome, and the failure is logged again for
  // each attempt.
  EXPECT_FALSE(a->play(broken, true, 100));
  EXPECT_EQ(cap.lines().size(), 2u);
  EXPECT_EQ(cap.count("cannot play snd_broken"), 2);
  EXPECT_TRUE(a->played().empty());
  EXPECT_FALSE(a->is_playing(broken));
  // Its neighbour in the group still plays.
  EXPECT_TRUE(a->play(a->find("snd_far")));
}

// Timing must be the same whether OpenAL mixes the frame or only its timing is kept.
class AudioPlayback : public ::testing::TestWithParam<AudioOutput> {
 protected:
  // Must stay above click, because members are initialised in order of declaration and click is
  // looked up through this one.
  std::unique_ptr<Audio> a = make_audio(GetParam());
  SoundAsset click = a->find("snd_click");  // 0.5 s: 30 frames
};

TEST_P(AudioPlayback, PlaysOnceForItsLengthInFrames) {
  // Makes sure the output asked for is the one in use; otherwise both parameter values could end
  // up testing the same path.
  ASSERT_EQ(a->output(), GetParam());
  PlayingSound s = a->play(click);
  ASSERT_TRUE(s);
  EXPECT_TRUE(a->is_playing(s));
  EXPECT_TRUE(a->is_playing(click));
  frames(*a, 10);
  EXPECT_TRUE(approx_eq(a->position(s), 10.0 / 60));
  // Ten of the 30 frames have been played, so 20 remain.
  EXPECT_EQ(frames_until_end(*a, s), 20);
  EXPECT_FALSE(a->is_playing(click));
  EXPECT_LE(a->position(s), 0);
  EXPECT_EQ(a->played(), std::vector<std::string>{"snd_click"});
}

TEST_P(AudioPlayback, LoopPlaysUntilStopped) {
  PlayingSound s = a->play(a->find("snd_loop"), true);  // 0.25 s
  frames(*a, 70);
  EXPECT_TRUE(a->is_playing(s));
  // 70 frames are about 1.167 s. Four full rounds of 0.25 s take 1.0 s of that, so the position is
  // about 0.167 s into the fifth.
  EXPECT_TRUE(approx_eq(a->position(s), 70.0 / 60 - 1.0));
  a->stop(s);
  EXPECT_FALSE(a->is_playing(s));
  EXPECT_LE(a->position(s), 0);
}

TEST_P(AudioPlayback, StopsByAssetByHandleAndEverything) {
  SoundAsset cup1 = a->find("snd_short_50_cup1");
  // These four sounds loop, so they cannot end by themselves, and one that is no longer playing
  // was stopped by a call. Stopping the asset ends both of its playbacks, while stopping a handle
  // ends just that one.
  PlayingSound c1 = a->play(cup1, true);
  PlayingSound c2 = a->play(cup1, true);
  PlayingSound k = a->play(click, true);
  PlayingSound j = a->play(a->find("snd_jingle"), true);
  a->stop(cup1);
  EXPECT_FALSE(a->is_playing(c1));
  EXPECT_FALSE(a->is_playing(c2));
  EXPECT_TRUE(a->is_playing(k));
  a->stop(k);
  EXPECT_FALSE(a->is_playing(k));
  EXPECT_TRUE(a->is_playing(j));
  Stream line = a->open_stream(recording("tone_2s.ogg"));
  PlayingSound l = a->play_stream(line);
  a->stop_all();
  EXPECT_FALSE(a->is_playing(j));
  EXPECT_FALSE(a->is_playing(l));
  EXPECT_EQ(a->voice_count(), 0);
  // A stopped handle stays stopped, and stopping it again is harmless.
  a->stop(l);
  frames(*a, 2);
  EXPECT_FALSE(a->is_playing(c1));
}

TEST_P(AudioPlayback, PausedSoundsStillCountAsPlayingAndHoldTheirPosition) {
  PlayingSound s = a->play(click);
  frames(*a, 5);
  a->pause_all();
  // More frames than the whole sound lasts, so it would be over by now if the pause did not hold
  // it.
  frames(*a, 40);
  EXPECT_TRUE(a->is_playing(s));
  EXPECT_TRUE(a->is_playing(click));
  EXPECT_TRUE(approx_eq(a->position(s), 5.0 / 60));
  // A sound started while the rest is paused plays, and resume_all leaves it alone.
  PlayingSound late = a->play(a->find("snd_short_50_cup3"));  // 0.3 s
  frames(*a, 6);
  EXPECT_TRUE(approx_eq(a->position(late), 6.0 / 60));
  a->resume_all();
  frames(*a, 1);
  // The two sounds keep separate clocks: the paused one goes on from frame 5 to 6, the late one
  // from 6 to 7.
  EXPECT_TRUE(approx_eq(a->position(s), 6.0 / 60));
  EXPECT_TRUE(approx_eq(a->position(late), 7.0 / 60));
  // Six of the 30 frames are used up; the 40 paused ones do not count.
  EXPECT_EQ(frames_until_end(*a, s), 24);
}

TEST_P(AudioPlayback, HandlesNeverAliasLaterPlaybacks) {
  SoundAsset cup = a->find("snd_short_50_cup1");  // 0.1 s
  PlayingSound first = a->play(cup);
  // Lets the first playback run out, so that its voice is free for the second. The handles must
  // differ all the same, or a caller still holding the old one would control the new sound.
  frames_until_end(*a, first);
  PlayingSound second = a->play(cup);
  EXPECT_NE(first, second);
  EXPECT_FALSE(a->is_playing(first));
  EXPECT_TRUE(a->is_playing(second));
  a->set_gain(first, 0.1);  // aimed at a finished playback: no effect on the new one
  EXPECT_DOUBLE_EQ(a->gain(second), 1.0);
}

TEST_P(AudioPlayback, PitchChangesHowFastASoundRuns) {
  PlayingSound s = a->play(click);
  a->set_pitch(s, 2.0);
  EXPECT_DOUBLE_EQ(a->pitch(s), 2.0);
  // At double speed the 30 frames shrink to 15; one frame either way is allowed for rounding.
  int n = frames_until_end(*a, s);
  EXPECT_GE(n, 14);
  EXPECT_LE(n, 16);
}

TEST_P(AudioPlayback, GroupFadeReachesItsTargetAfterItsMilliseconds) {
  struct Case {
    int ms;
    int frames;  // the first frame at or after ms
  };
  // A frame lasts about 16.7 ms. A fade of 30 ms therefore ends on frame 2 (33.3 ms) and one of 60
  // ms on frame 4 (66.7 ms), while 50 ms is exactly 3 frames. Even 1 ms needs one frame.
  for (Case c : {Case{30, 2}, Case{60, 4}, Case{50, 3}, Case{1000, 60}, Case{1, 1}}) {
    // Without a duration the gain is set at once, which gives every case the same start at 1.0.
    a->set_group_gain(0, 1.0);
    a->set_group_gain(0, 0.5, c.ms);
    EXPECT_DOUBLE_EQ(a->group_gain(0), 1.0) << c.ms;  // fades move with frames only
    // Stops one frame short of the end, where the gain must still be on its way. A one-frame fade
    // has no such middle, so its check is skipped.
    frames(*a, c.frames - 1);
    if (c.frames > 1) {
      EXPECT_GT(a->group_gain(0), 0.5 + 1e-3) << c.ms;
      EXPECT_LT(a->group_gain(0), 1.0) << c.ms;
    }
    frames(*a, 1);
    EXPECT_TRUE(approx_eq(a->group_gain(0), 0.5)) << c.ms;
    // Further frames must not carry the gain past its target.
    frames(*a, 3);
    EXPECT_TRUE(approx_eq(a->group_gain(0), 0.5)) << c.ms;
  }
  a->set_group_gain(3, 0.25);
  EXPECT_DOUBLE_EQ(a->group_gain(3), 0.25);
  EXPECT_DOUBLE_EQ(a->group_gain(4), 1.0);
}

TEST_P(AudioPlayback, FadeTurnedAroundStartsFromWhereItIs) {
  a->set_group_gain(0, 0.5, 60);
  frames(*a, 2);
  // Taken halfway, two frames into a four-frame fade. Turning around must go on from this value,
  // since a jump back to 0.5 or 1.0 would be heard as a click.
  const double mid = a->group_gain(0);
  a->set_group_gain(0, 1.0, 60);
  EXPECT_DOUBLE_EQ(a->group_gain(0), mid);
  frames(*a, 1);
  EXPECT_GT(a->group_gain(0), mid);
  // With the frame above this makes four, the full length of a 60 ms fade.
  frames(*a, 3);
  EXPECT_TRUE(approx_eq(a->group_gain(0), 1.0));
}

TEST_P(AudioPlayback, StopGroupLeavesOtherGroupsAndStreams) {
  PlayingSound k = a->play(click, true);
  PlayingSound t = a->play(a->find("snd_top"), true);
  PlayingSound j = a->play(a->find("snd_jingle"), true);
  // A stream is opened from a file rather than from the name table, so stopping a group does not
  // touch it.
  PlayingSound l = a->play_stream(a->open_stream(recording("tone_2s.ogg")));
  a->stop_group(0);
  EXPECT_FALSE(a->is_playing(k));
  EXPECT_FALSE(a->is_playing(t));
  EXPECT_TRUE(a->is_playing(j));
  EXPECT_TRUE(a->is_playing(l));
}

TEST_P(AudioPlayback, FullVoiceTableGivesWayByPriority) {
  // Only two voices, so the third sound already has to compete for one.
  auto small = make_audio(GetParam(), 2);
  auto play = [&](const char* name, int priority) {
    // Everything loops, so a voice comes free only when another sound takes it.
    return small->play(small->find(name), true, priority);
  };
  PlayingSound p10 = play("snd_click", 10);
  PlayingSound p5 = play("snd_short_50_cup1", 5);
  LogCapture cap;
  // Priority 1 is below both 10 and 5, so the newcomer is refused and the playing sounds stay.
  EXPECT_FALSE(play("snd_jingle", 1));
  EXPECT_EQ(cap.count("no free voice for snd_jingle"), 1);
  PlayingSound q5 = play("snd_jingle", 5);  // equal priority: the older one gives way
  EXPECT_TRUE(q5);
  EXPECT_FALSE(small->is_playing(p5));
  // The voices hold priorities 10 and 5, and the lower one gives way although it started later.
  PlayingSound q10 = play("snd_short_50_cup2", 10);
  EXPECT_FALSE(small->is_playing(q5));
  EXPECT_TRUE(small->is_playing(p10));
  // Both voices now hold priority 10, so age decides and p10, the older, gives way.
  PlayingSound r10 = play("snd_short_50_cup3", 10);
  EXPECT_FALSE(small->is_playing(p10));
  EXPECT_TRUE(small->is_playing(q10));
  EXPECT_TRUE(small->is_playing(r10));
  EXPECT_EQ(small->voice_count(), 2);
}

// Runs each test above once per output; the function below gives the two runs readable names.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioPlayback,
                         ::testing::Values(AudioOutput::loopback, AudioOutput::silent),
                         [](const auto& info) {
                           return info.param == AudioOutput::loopback ? "loopback" : "silent";
                         });

// Levels are read from the loopback's mix, so a gain that is stored but never reaches the
// mixer shows up here.
class AudioGain : public ::testing::Test {
 protected:
  std::unique_ptr<Audio> a = make_audio(AudioOutput::loopback);

  // The mix's peak two frames into a playback (past any gain ramp of the mixer).
  double peak_of(PlayingSound s) {
    // Also catches an empty handle from a failed play, which would otherwise look like a level of
    // zero.
    EXPECT_TRUE(a->is_playing(s));
    frames(*a, 2);
    return a->last_frame_peak();
  }
  // Measures an asset at its current gains, so call it before changing any. It loops the sound so
  // that it cannot end while being measured, then stops it and runs one frame, so that it is out
  // of the mix before the next reading.
  double reference(SoundAsset asset) {
    PlayingSound s = a->play(asset, true);
    double p = peak_of(s);
    a->stop(s);
    frames(*a, 1);
    return p;
  }
  static bool near(double got, double want) { return std::fabs(got - want) < 0.01; }
};

TEST_F(AudioGain, AssetGainSetWhileSilentAppliesToTheNextPlaysAndPersists) {
  SoundAsset click = a->find("snd_click");
  const double full = reference(click);
  // The level must be well above the 0.01 tolerance of near, or full and quarter volume could not
  // be told apart.
  ASSERT_GT(full, 0.1);
  a->set_gain(click, 0.25);
  EXPECT_DOUBLE_EQ(a->gain(click), 0.25);
  PlayingSound s = a->play(click);
  EXPECT_TRUE(near(peak_of(s), 0.25 * full)) << a->last_frame_peak() << " of " << full;
  frames_until_end(*a, s);
  EXPECT_DOUBLE_EQ(a->gain(click), 0.25);
  PlayingSound again = a->play(click);
  // Asset gain and playback gain are kept apart: the new playback reports its own 1.0, although
  // the asset's 0.25 still lowers what is heard.
  EXPECT_DOUBLE_EQ(a->gain(again), 1.0);
  EXPECT_TRUE(near(peak_of(again), 0.25 * full));
}

TEST_F(AudioGain, AssetGainReachesAPlayingSoundAtOnce) {
  SoundAsset music = a->find("snd_music_bg");
  const double full = reference(music);
  PlayingSound s = a->play(music, true, 1);
  // Set after the sound has started, so the change must reach the running voice and not just later
  // plays.
  a->set_gain(music, 0.2);
  EXPECT_TRUE(near(peak_of(s), 0.2 * full));
  a->set_gain(music, 1.0);
  EXPECT_TRUE(near(peak_of(s), full));
}

TEST_F(AudioGain, AssetPlaybackAndGroupGainsMultiply) {
  SoundAsset click = a->find("snd_click");
  const double full = reference(click);
  a->set_gain(click, 0.5);
  a->set_group_gain(0, 0.5);
  PlayingSound s = a->play(click, true);
  a->set_gain(s, 0.5);
  EXPECT_DOUBLE_EQ(a->gain(s), 0.5);
  // Asset, group and playback each give 0.5, and 0.5 * 0.5 * 0.5 = 0.125.
  EXPECT_TRUE(near(peak_of(s), 0.125 * full));
  // The mix follows a group fade frame by frame.
  a->set_group_gain(0, 1.0, 1000);
  // 60 frames are the whole 1000 ms, so the group is back at 1.0 and the other two gains leave 0.5
  // * 0.5 = 0.25.
  frames(*a, 60);
  EXPECT_TRUE(near(a->last_frame_peak(), 0.25 * full));
}

TEST_F(AudioGain, GroupGainLeavesStreamsAtTheirOwnGain) {
  Stream line = a->open_stream(recording("tone_2s.ogg"));
  PlayingSound l = a->play_stream(line);
  const double full = peak_of(l);
  // A 30 ms fade is over after two frames, exactly the frames peak_of runs, so both groups are at
  // half gain when the level is read.
  a->set_group_gain(0, 0.5, 30);
  a->set_group_gain(1, 0.5, 30);
  EXPECT_TRUE(near(peak_of(l), full));
  a->set_gain(l, 0.5);
  EXPECT_TRUE(near(peak_of(l), 0.5 * full));
}

TEST(AudioGroups, LoadingDecodesTheGroupAndCountsBrokenFilesAsDone) {
  auto a = make_audio(AudioOutput::loopback);
  // Building the name table does not load a group; that takes a call of its own.
  EXPECT_FALSE(a->group_loaded(0));
  EXPECT_TRUE(a->load_group(0));
  EXPECT_TRUE(a->group_loaded(0));
  EXPECT_FALSE(a->group_loaded(1));
  LogCapture cap;
  // The group holds snd_broken, yet loading succeeds. Otherwise a caller waiting for group_loaded
  // would be held up forever by one bad file.
  EXPECT_TRUE(a->load_group(7));
  EXPECT_TRUE(a->group_loaded(7));
  EXPECT_TRUE(cap.lines().empty());  // the failure is told when the sound is played
  EXPECT_FALSE(a->load_group(42));
  EXPECT_EQ(cap.count("sound group 42 has no sounds"), 1);
}

TEST(AudioGroups, AsyncLoadFinishesOnTheFrameClockAndPlaysMeanwhile) {
  auto a = make_audio(AudioOutput::loopback);
  // With the second argument set, the result says that the load was started, not that it is
  // finished.
  ASSERT_TRUE(a->load_group(1, true));
  // A sound of the group may be asked for before the worker is done.
  PlayingSound j = a->play(a->find("snd_jingle"));
  EXPECT_TRUE(j);
  // The sleep gives the worker real time, and advance_frame lets the finished load be taken over.
  // The limit of 5000 rounds turns a load that hangs into a failed check instead of an endless
  // test.
  for (int i = 0; i < 5000 && !a->group_loaded(1); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    a->advance_frame();
  }
  EXPECT_TRUE(a->group_loaded(1));
  EXPECT_TRUE(a->play(a->find("snd_music_bg")));
  // Destroying the audio with a load still running must wait for it, not crash.
  auto b = make_audio(AudioOutput::loopback);
  // Both loads are left running on purpose: b goes out of scope right after them, so its
  // destructor meets the unfinished work.
  b->load_group(0, true);
  b->load_group(1, true);
}

}  // namespace
}  // namespace tc::test
