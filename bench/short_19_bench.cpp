// One drawn frame of the robot batteries in play on the program's own platform (headless GL at
// 576 x 1024, loopback audio, a fresh save folder): the robot drawn clipped, the gauge, and a
// battery being dragged over the robot, shrinking; beside it the same frame's logic alone (no
// draw passes). The baselines measured in the same run, drawn: one frame of an empty room on
// the same platform, and one frame of the sheep and wolves (short 13), a built short with a
// full scene.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "shorts/short_19/short_19.h"

namespace {

using tc::bench::BM_EmptyRoomFrame;
using tc::bench::BM_SheepFrame;
using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::open_room;
using tc::bench::TempSave;

void Batteries(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_room(run, game::rm_short(19));
  // A finger holds a battery over the robot for the whole run, swaying a little.
  game::obj_short_19_battery* b = run.world.first<game::obj_short_19_battery>().get();
  if (b) tc::input().queue_press(0, b->x, b->y);
  run.world.step_frame();
  const double gx = game::framework_global().g_x, gy = game::framework_global().g_y;
  int k = 0;
  measure_frames(state, run, kind, [&](bool draw) {
    tc::input().queue_move(0, gx + (k++ % 20), gy + 40);
    run.step(draw);
  });
  state.counters["held"] = b && b->md == 1 ? 1 : 0;
}

void BM_BatteriesFrame(benchmark::State& state) { Batteries(state, Frame::drawn); }
void BM_BatteriesLogicFrame(benchmark::State& state) { Batteries(state, Frame::logic); }

}  // namespace

BENCHMARK(BM_SheepFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BatteriesFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BatteriesLogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
