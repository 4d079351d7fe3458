// One drawn frame of the cups, cat and pillow in play on the program's own platform (headless GL
// at 576 x 1024, loopback audio, a fresh save folder): the backdrop, the cat's skeleton drawn
// clipped in its idle loop, and the pillow dragged to and fro under the cups; beside it the same
// frame's logic alone (no draw passes). The baselines measured in the same run, drawn: one frame
// of an empty room on the same platform, and one frame of the sheep and wolves (short 13), a
// built short with a full scene.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "shorts/short_50/short_50.h"

namespace {

using tc::bench::BM_EmptyRoomFrame;
using tc::bench::BM_SheepFrame;
using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::open_room;
using tc::bench::TempSave;

void Cups(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_room(run, game::rm_short(50));
  game::obj_short_50_pillow* p = run.world.first<game::obj_short_50_pillow>().get();
  // A second finger holds the pillow for the whole run, sliding it to and fro under the
  // cups: the cat waits in its idle loop, nothing is decided.
  if (p) tc::input().queue_press(1, p->x, p->y);
  run.world.step_frame();
  const double y = p ? p->y : 0;
  const double x0 = p ? p->x : 0;
  int k = 0;
  measure_frames(state, run, kind, [&](bool draw) {
    tc::input().queue_move(1, x0 + 100 + (k++ % 40), y);
    run.step(draw);
  });
  state.counters["held"] = p && p->md == 1 ? 1 : 0;
}

void BM_CupsFrame(benchmark::State& state) { Cups(state, Frame::drawn); }
void BM_CupsLogicFrame(benchmark::State& state) { Cups(state, Frame::logic); }

}  // namespace

BENCHMARK(BM_SheepFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CupsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CupsLogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
