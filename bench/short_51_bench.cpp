// Short 51's cost on the program's own platform (headless GL at 576 x 1024, loopback audio,
// real storage in a fresh save folder): one frame of the candies in play, drawn for real,
// nine candy skeletons idling on the tray with the backdrop, the food and the gauge; beside
// it the same frame's logic alone, and as the baseline of the same run one frame of an empty
// room on the same platform.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "shorts/short_51/short_51.h"

namespace {

using tc::bench::BM_EmptyRoomFrame;
using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::open_room;
using tc::bench::TempSave;

// Past the opening and the intro: the candies wait for taps.
void Short51(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_room(run, game::rm_short(51), 60 * 15);
  measure_frames(state, run, kind);
  state.counters["candies"] = tc::count<game::obj_short_51_candy>();
}

void BM_Short51Frame(benchmark::State& state) { Short51(state, Frame::drawn); }
void BM_Short51LogicFrame(benchmark::State& state) { Short51(state, Frame::logic); }

}  // namespace

BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Short51Frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Short51LogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
