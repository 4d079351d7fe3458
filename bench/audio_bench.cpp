// Costs of the audio layer on the headless loopback output: starting a voice line must
// fit well inside a frame, and a frame with sounds playing must stay cheap.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/decoder.h"
#include "platform/runtime/log.h"

namespace {

std::string recording(const char* leaf) { return std::string(TC_TEST_AUDIO) + "/" + leaf; }

std::unique_ptr<tc::Audio> headless() {
  tc::set_log_to_stderr(false);
  auto a = tc::Audio::open(tc::AudioOutput::loopback);
  a->add_assets(recording("sounds"));
  return a;
}

// Open and start one voice line, as the voice player does in the frame a line is asked for.
// Target: a median of at most 2 ms.
void BM_StreamOpenAndStart(benchmark::State& state) {
  auto a = headless();
  const std::string path = recording("line_3s.ogg");
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    tc::Stream s = a->open_stream(path);
    tc::PlayingSound p = a->play_stream(s);
    auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(p);
    a->release_stream(s);
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}
BENCHMARK(BM_StreamOpenAndStart)->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// Start 100 short streams, let one frame render, stop and release them all.
void BM_Start100ShortStreamsAndStop(benchmark::State& state) {
  auto a = headless();
  const std::string path = recording("click.ogg");
  std::vector<tc::Stream> streams(100);
  for (auto _ : state) {
    for (auto& s : streams) {
      s = a->open_stream(path);
      a->play_stream(s);
    }
    a->advance_frame();
    for (auto& s : streams) a->release_stream(s);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Start100ShortStreamsAndStop)->Unit(benchmark::kMillisecond);

// Decode a whole three-second line at once.
void BM_DecodeThreeSecondLine(benchmark::State& state) {
  const std::string path = recording("line_3s.ogg");
  for (auto _ : state) {
    std::string error;
    auto pcm = tc::decode_file(path, &error);
    benchmark::DoNotOptimize(pcm);
  }
}
BENCHMARK(BM_DecodeThreeSecondLine)->Unit(benchmark::kMillisecond);

// Play a three-second line to its end through the frame clock: 180 frames of streaming
// decode and loopback mixing.
void BM_PlayThreeSecondLineHeadless(benchmark::State& state) {
  auto a = headless();
  tc::Stream s = a->open_stream(recording("line_3s.ogg"));
  for (auto _ : state) {
    tc::PlayingSound p = a->play_stream(s);
    while (a->is_playing(p)) a->advance_frame();
  }
}
BENCHMARK(BM_PlayThreeSecondLineHeadless)->Unit(benchmark::kMillisecond);

// One frame with a typical load: looping music, eight effects and one voice line.
void BM_FrameWithTenVoices(benchmark::State& state) {
  auto a = headless();
  a->play(a->find("snd_music_bg"), true, 1);
  for (int i = 0; i < 8; ++i) a->play(a->find("snd_click"), true);
  tc::Stream s = a->open_stream(recording("line_3s.ogg"));
  tc::PlayingSound line = a->play_stream(s);
  for (auto _ : state) {
    if (!a->is_playing(line)) line = a->play_stream(s);
    a->advance_frame();
  }
}
BENCHMARK(BM_FrameWithTenVoices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
