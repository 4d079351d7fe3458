// One drawn frame of the vinaigrette in play on the program's own platform (headless GL at
// 576 x 1024, loopback audio, a fresh save folder): the six foods on their own tracks, the
// bowl and the swatch, the kitchen's ambience playing; beside it the same frame's logic alone
// (no draw passes). The baselines measured in the same run, drawn: one frame of an empty room
// on the same platform, and one frame of the sheep and wolves (short 13), a built short with a
// full scene.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "shorts/short_37/short_37.h"

namespace {

using tc::bench::BM_EmptyRoomFrame;
using tc::bench::BM_SheepFrame;
using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::open_room;
using tc::bench::TempSave;

void Vinaigrette(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_room(run, game::rm_short(37));
  game::obj_short_37_chopper* p = run.world.first<game::obj_short_37_chopper>().get();
  state.counters["touchable"] = p && p->mt_enable == 1 ? 1 : 0;
  measure_frames(state, run, kind);
}

void BM_VinaigretteFrame(benchmark::State& state) { Vinaigrette(state, Frame::drawn); }
void BM_VinaigretteLogicFrame(benchmark::State& state) { Vinaigrette(state, Frame::logic); }

}  // namespace

BENCHMARK(BM_SheepFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VinaigretteFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VinaigretteLogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
