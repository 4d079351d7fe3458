// One drawn frame of the two-colour balls in play on the program's own platform (headless GL
// at 576 x 1024, loopback audio, a fresh save folder): the boy's skeleton drawn clipped over
// the park, and a ball being dragged across the lawn with its place marker faded; beside it
// the same frame's logic alone (no draw passes). The baselines measured in the same run,
// drawn: one frame of an empty room on the same platform, and one frame of the robot
// batteries (short 19), a built drag game.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "shorts/short_53/short_53.h"

namespace {

using tc::bench::BM_EmptyRoomFrame;
using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::open_room;
using tc::bench::TempSave;

void BM_BatteriesFrame(benchmark::State& state) {
  TempSave save;
  GameRun run(save.path());
  open_room(run, game::rm_short(19));
  measure_frames(state, run, Frame::drawn);
}

void TwoColourBalls(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_room(run, game::rm_short(53));
  // A finger holds a ball on the lawn, away from the boy, for the whole run, swaying a little.
  game::obj_short_53_ball* b = run.world.first<game::obj_short_53_ball>().get();
  if (b) tc::input().queue_press(0, b->x, b->y);
  run.world.step_frame();
  const double gx = game::framework_global().g_x, gy = game::framework_global().g_y;
  int k = 0;
  measure_frames(state, run, kind, [&](bool draw) {
    tc::input().queue_move(0, gx + (k++ % 20), gy);
    run.step(draw);
  });
  state.counters["held"] = b && b->md == 1 ? 1 : 0;
}

void BM_TwoColourBallsFrame(benchmark::State& state) { TwoColourBalls(state, Frame::drawn); }
void BM_TwoColourBallsLogicFrame(benchmark::State& state) { TwoColourBalls(state, Frame::logic); }

}  // namespace

BENCHMARK(BM_BatteriesFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwoColourBallsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwoColourBallsLogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
