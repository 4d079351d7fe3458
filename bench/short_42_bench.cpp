// One drawn frame of the marshmallow and seal in play on the program's own platform (headless GL
// at 576 x 1024, loopback audio, a fresh save folder): the gauge, the backdrop and both halves
// of the chutes at double size, the seal with its stick and marshmallows sliding, falling and
// bouncing, each drawn clipped with its shading; beside it the same frame's logic alone (no
// draw passes). The baselines measured in the same run, drawn: one frame of an empty room on
// the same platform, and one frame of the sheep and wolves (short 13), a built short with a
// full scene.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "shorts/short_42/short_42.h"

namespace {

using tc::bench::BM_EmptyRoomFrame;
using tc::bench::BM_SheepFrame;
using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::open_room;
using tc::bench::TempSave;

void Seal(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_room(run, game::rm_short(42));
  game::obj_short_42_contr* c = run.world.first<game::obj_short_42_contr>().get();
  // Six seconds of marshmallows on their way before the measure.
  for (int i = 0; i < 60 * 6; ++i) run.world.step_frame();
  int count = 0;
  run.world.for_each<game::obj_short_42_mrmelo>([&](game::obj_short_42_mrmelo&) { ++count; });
  measure_frames(state, run, kind, [&](bool draw) {
    // The game is never decided, so marshmallows keep coming for the whole run.
    if (c) c->cnt = 0;
    run.step(draw);
  });
  state.counters["marshmallows"] = count;
}

void BM_SealFrame(benchmark::State& state) { Seal(state, Frame::drawn); }
void BM_SealLogicFrame(benchmark::State& state) { Seal(state, Frame::logic); }

}  // namespace

BENCHMARK(BM_SheepFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SealFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SealLogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
