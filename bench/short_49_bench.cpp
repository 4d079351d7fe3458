// Short 49's cost on the program's own platform (headless GL at 576 x 1024, loopback audio,
// real storage in a fresh save folder): one frame of the mushrooms in play, drawn for real:
// the meadow with its clouds, the fifteen holes, the mushrooms (four walking to the basket or
// in it, three sunk, the rest swaying), the basket and the gauge; beside it the same frame's
// logic alone (no draw passes), and as the baseline of the same run one frame of an empty
// room on the same platform and one of short 13's flock on the same meadow, drawn.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "shorts/short_49/short_49.h"

namespace {

using tc::bench::BM_EmptyRoomFrame;
using tc::bench::BM_SheepFrame;
using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::open_room;
using tc::bench::TempSave;

// Every mushroom has grown; four of the target colour are on their way to the basket (one
// short of the end) and three others have been sent back into their holes.
void Short49(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_room(run, game::rm_short(49), 60 * 15);
  auto* c = game::current_controller();
  auto* contr = dynamic_cast<game::obj_short_49_contr*>(c);
  if (!contr) {
    state.SkipWithError("short 49 did not open");
    return;
  }
  int targets = 0, others = 0;
  for (auto& r : contr->mushrooms) {
    game::obj_short_49_mushroom* m = r.get();
    if (!m || m->mt_enable != 1) continue;
    if (m->cur_color == 1 ? targets >= 4 : others >= 3) continue;
    (m->cur_color == 1 ? targets : others) += 1;
    m->on_mt_press();
    for (int i = 0; i < 10; ++i) run.world.step_frame();
  }
  measure_frames(state, run, kind);
  state.counters["mushrooms"] = tc::count<game::obj_short_49_mushroom>();
  state.counters["in_basket"] = contr->cnt;
}

void BM_Short49Frame(benchmark::State& state) { Short49(state, Frame::drawn); }
void BM_Short49LogicFrame(benchmark::State& state) { Short49(state, Frame::logic); }


}  // namespace

BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Short49Frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Short49LogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SheepFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
