// Short 30's cost on the program's own platform (headless GL at 576 x 1024, loopback audio,
// real storage in a fresh save folder): one frame of the mole holes in play, drawn for real,
// moles popping up and hiding, with the meadow, the clouds and the gauge drawn; beside it the
// same frame's logic alone (no draw passes), and as the baseline of the same run one frame of
// an empty room on the same platform and one of short 13's flock on the same meadow, drawn.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "shorts/short_30/short_30.h"

namespace {

using tc::bench::BM_EmptyRoomFrame;
using tc::bench::BM_SheepFrame;
using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::open_room;
using tc::bench::TempSave;

// Waves of moles come and go.
void Short30(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_room(run, game::rm_short(30), 60 * 15);
  measure_frames(state, run, kind);
  state.counters["moles"] = tc::count<game::obj_short_30_mole>();
}

void BM_Short30Frame(benchmark::State& state) { Short30(state, Frame::drawn); }
void BM_Short30LogicFrame(benchmark::State& state) { Short30(state, Frame::logic); }


}  // namespace

BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Short30Frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Short30LogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SheepFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
