// One frame of short 21 in play on the program's own platform (headless GL at 576 x 1024,
// loopback audio, a fresh save folder), drawn for real, beside the same frame of an empty
// placeholder short as the baseline: the difference is what the short's own scene costs.
// The short's logic alone (no draw passes) is measured too.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"

namespace {

using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::TempSave;

void run_frames(benchmark::State& state, int number, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  run.enter(game::rm_short(number));
  // The canvas opens, the intro speaks, the task starts: the picture is in play.
  for (int i = 1; i < 60 * 12; ++i) run.world.step_frame();
  measure_frames(state, run, kind);
}

void BM_Short21Frame(benchmark::State& state) { run_frames(state, 21, Frame::drawn); }
void BM_Short21LogicFrame(benchmark::State& state) { run_frames(state, 21, Frame::logic); }
// An empty placeholder short: the framework's canvas, buttons and hand alone.
void BM_PlaceholderFrame(benchmark::State& state) { run_frames(state, 15, Frame::drawn); }

}  // namespace

BENCHMARK(BM_Short21Frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Short21LogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceholderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
