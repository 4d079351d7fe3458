// One drawn frame of the popping balloons in play on the program's own platform (headless GL at
// 576 x 1024, loopback audio, a fresh save folder): the seven balloons and the bunny drawn
// clipped, the zones following their bones; beside it the same frame's logic alone (no draw
// passes). The baselines measured in the same run, drawn: one frame of an empty room on the
// same platform, and one frame of the sheep and wolves (short 13), a built short with a full
// scene.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "shorts/short_22/short_22.h"

namespace {

using tc::bench::BM_EmptyRoomFrame;
using tc::bench::BM_SheepFrame;
using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::open_room;
using tc::bench::TempSave;

void Balloons(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_room(run, game::rm_short(22));
  state.counters["zones"] = tc::count<game::obj_short_22_baloon_mask>();
  measure_frames(state, run, kind);
}

void BM_BalloonsFrame(benchmark::State& state) { Balloons(state, Frame::drawn); }
void BM_BalloonsLogicFrame(benchmark::State& state) { Balloons(state, Frame::logic); }

}  // namespace

BENCHMARK(BM_SheepFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BalloonsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BalloonsLogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
