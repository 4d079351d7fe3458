// Streams by path, bad input, output fallback and the process-wide audio.
#include <gtest/gtest.h>

#include "platform/runtime/real.h"
#include "tests/platform/audio/audio_fixture.h"

namespace tc::test {
namespace {

// GetParam() is already set when the members are built, so every test starts with its own fresh
// Audio on the output under test and nothing carries over between them.
class AudioStreams : public ::testing::TestWithParam<AudioOutput> {
 protected:
  std::unique_ptr<Audio> a = make_audio(GetParam());
};

TEST_P(AudioStreams, TwoSecondLineEndsAfter120Frames) {
  const std::string path = recording("tone_2s.ogg");
  Stream line = a->open_stream(path);
  ASSERT_TRUE(line);
  EXPECT_TRUE(approx_eq(a->stream_length(line), 2.0));
  PlayingSound s = a->play_stream(line);
  ASSERT_TRUE(s);
  EXPECT_TRUE(a->is_playing(s));
  int done = 0;
  // These are absolute frame counts, so the loop advances by the difference: 1, 29, 31, then 58.
  // Each frame must add exactly 1/60 second, whatever the size of the steps.
  for (int k : {1, 30, 61, 119}) {
    frames(*a, k - done);
    done = k;
    EXPECT_TRUE(approx_eq(a->position(s), k / 60.0)) << "frame " << k << ": " << a->position(s);
  }
  // Frame 120 is 2.0 s x 60. On reaching it the position reads zero or less instead of staying at
  // 2.0, so a caller polling the position sees the end too.
  frames(*a, 1);
  EXPECT_LE(a->position(s), 0);
  EXPECT_FALSE(a->is_playing(s));
  EXPECT_EQ(a->played(), std::vector<std::string>{path});
  a->release_stream(line);
  EXPECT_EQ(a->stream_length(line), 0);
}

TEST_P(AudioStreams, LinesOfOtherShapesEndOnTheirLastFrame) {
  struct Case {
    const char* file;
    int frames;
  };
  // The counts are length x 60: 3 s gives 180. The last case gives 1 and not 0, so even the
  // shortest line must count as playing until the first frame is advanced.
  for (Case c : {Case{"line_3s.ogg", 180}, Case{"stereo_1s.ogg", 60}, Case{"click.ogg", 6},
                 Case{"tiny.ogg", 1}}) {
    // The Stream is a temporary here, so the playback must run on without the caller keeping it.
    PlayingSound s = a->play_stream(a->open_stream(recording(c.file)));
    ASSERT_TRUE(s) << c.file;
    EXPECT_EQ(frames_until_end(*a, s), c.frames) << c.file;
  }
}

TEST_P(AudioStreams, StopReadsZeroAtOnceAndReleaseFreesTheStream) {
  Stream line = a->open_stream(recording("line_3s.ogg"));
  PlayingSound s = a->play_stream(line);
  frames(*a, 20);
  EXPECT_GT(a->position(s), 0);
  // No frame is advanced between the stop and the checks: the handle must read as ended at once.
  a->stop(s);
  EXPECT_LE(a->position(s), 0);
  EXPECT_FALSE(a->is_playing(s));
  // Releasing a playing stream stops it too.
  PlayingSound again = a->play_stream(line);
  frames(*a, 1);
  a->release_stream(line);
  EXPECT_FALSE(a->is_playing(again));
  // The variable still holds the released stream. Playing it must give a false handle, and
  // releasing it a second time must do no harm and leave no voice behind.
  EXPECT_FALSE(a->play_stream(line));
  a->release_stream(line);
  EXPECT_EQ(a->voice_count(), 0);
}

TEST_P(AudioStreams, PlayingAgainRestartsFromTheStart) {
  Stream line = a->open_stream(recording("tone_2s.ogg"));
  PlayingSound first = a->play_stream(line);
  frames(*a, 30);
  // A stream carries one playback at a time, so this ends the first, whose handle must not start
  // reading the second's state.
  PlayingSound second = a->play_stream(line);
  EXPECT_FALSE(a->is_playing(first));
  frames(*a, 1);
  EXPECT_TRUE(approx_eq(a->position(second), 1.0 / 60));
  // One of the 120 frames has already been advanced above, which leaves 119.
  EXPECT_EQ(frames_until_end(*a, second), 119);
}

TEST_P(AudioStreams, PauseHoldsALineAndResumeFinishesIt) {
  PlayingSound s = a->play_stream(a->open_stream(recording("tone_2s.ogg")));
  frames(*a, 100);
  a->pause_all();
  frames(*a, 50);
  // A paused line still counts as playing. Its 50 held frames add nothing, so 120 - 100 = 20
  // remain after the resume.
  EXPECT_TRUE(a->is_playing(s));
  EXPECT_TRUE(approx_eq(a->position(s), 100.0 / 60));
  a->resume_all();
  EXPECT_EQ(frames_until_end(*a, s), 20);
}

TEST_P(AudioStreams, HalfCutFilePlaysWhatSurvivedAndEnds) {
  Stream s = a->open_stream(recording("half.ogg"));
  ASSERT_TRUE(s);
  PlayingSound p = a->play_stream(s);
  ASSERT_TRUE(p);
  frames(*a, 1);
  EXPECT_GT(a->position(p), 0);
  // The bounds are loose because the count depends on how much of the file decodes. One frame has
  // already gone by.
  int n = frames_until_end(*a, p);
  EXPECT_GT(n, 0);
  EXPECT_LT(n, 120);
}

TEST_P(AudioStreams, ManyLinesAtOnceKeepTheirOwnClocks) {
  std::vector<PlayingSound> lines;
  for (int i = 0; i < 8; ++i) {
    // The file is opened anew for each line, since playing one shared stream again would end the
    // line before it.
    lines.push_back(a->play_stream(a->open_stream(recording("tone_2s.ogg"))));
    frames(*a, 10);
  }
  for (int i = 0; i < 8; ++i)
    EXPECT_TRUE(approx_eq(a->position(lines[i]), (80 - 10 * i) / 60.0)) << i;
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioStreams,
                         ::testing::Values(AudioOutput::loopback, AudioOutput::silent),
                         [](const auto& info) {
                           // Test names must be unique within the suite. A third output added to
                           // the list would also be called "silent" and clash, so extend this as
                           // well.
                           return info.param == AudioOutput::loopback ? "loopback" : "silent";
                         });

TEST(AudioBadInput, UnreadableFilesOpenNoStreamWithOneLineEach) {
  auto a = make_audio(AudioOutput::loopback);
  for (const char* leaf : {"no_such_line.ogg", "truncated.ogg", "not_vorbis.ogg", "empty.ogg"}) {
    // A new capture for each file keeps the counts below from including the lines of earlier
    // files.
    LogCapture cap;
    const std::string path = recording(leaf);
    Stream s = a->open_stream(path);
    EXPECT_FALSE(s) << leaf;
    EXPECT_EQ(cap.lines().size(), 1u) << leaf;
    EXPECT_EQ(cap.count("cannot open stream " + path), 1) << leaf;
    EXPECT_FALSE(a->play_stream(s)) << leaf;
    EXPECT_EQ(a->stream_length(s), 0) << leaf;
    a->release_stream(s);
    // Still one line: playing, measuring and releasing the false stream must add nothing to the
    // log.
    EXPECT_EQ(cap.lines().size(), 1u) << leaf;
  }
  frames(*a, 3);
  EXPECT_TRUE(a->played().empty());
  EXPECT_EQ(a->voice_count(), 0);
  EXPECT_EQ(a->last_frame_peak(), 0);
}

TEST(AudioOutputs, NoSoundDeviceFallsBackToTheFrameClockWithOneLine) {
  // The capture has to exist before open(), which is where the message is logged.
  LogCapture cap;
  auto a = Audio::open(AudioOutput::device);
  if (a->output() == AudioOutput::device) GTEST_SKIP() << "this machine has a sound device";
  EXPECT_EQ(a->output(), AudioOutput::loopback);
  EXPECT_EQ(cap.count("no sound device"), 1);
  EXPECT_EQ(cap.lines().size(), 1u);
  PlayingSound s = a->play_stream(a->open_stream(recording("tone_2s.ogg")));
  EXPECT_EQ(frames_until_end(*a, s), 120);
}

TEST(AudioOutputs, ProcessWideAudioIsSilentUntilOneIsInstalled) {
  Audio& fallback = audio();
  EXPECT_EQ(fallback.output(), AudioOutput::silent);
  EXPECT_EQ(fallback.asset_count(), 0);
  EXPECT_FALSE(audio().play(audio().lookup("snd_click")));
  audio().advance_frame();

  auto mine = make_audio(AudioOutput::loopback);
  // The result is null although audio() worked before: the built-in fallback is not reported as an
  // installed one.
  Audio* before = set_audio(mine.get());
  EXPECT_EQ(before, nullptr);
  EXPECT_EQ(&audio(), mine.get());
  EXPECT_TRUE(audio().play(audio().find("snd_click")));
  // Passing the null back brings the fallback into use again. This must come before mine is
  // destroyed, because set_audio was given a bare pointer.
  EXPECT_EQ(set_audio(before), mine.get());
  EXPECT_EQ(&audio(), &fallback);
}

TEST(AudioOutputs, TwoAudiosMixIndependently) {
  auto a = make_audio(AudioOutput::loopback);
  auto b = make_audio(AudioOutput::loopback);
  PlayingSound sa = a->play(a->find("snd_click"));
  PlayingSound sb = b->play(b->find("snd_click"));
  frames(*a, 10);
  frames(*b, 3);
  EXPECT_TRUE(approx_eq(a->position(sa), 10.0 / 60));
  EXPECT_TRUE(approx_eq(b->position(sb), 3.0 / 60));
  EXPECT_GT(b->last_frame_peak(), 0.1);
  // Destroying one Audio while the other plays must not disturb it: a goes on from frame 10 to 11.
  b.reset();
  frames(*a, 1);
  EXPECT_TRUE(approx_eq(a->position(sa), 11.0 / 60));
}

}  // namespace
}  // namespace tc::test
