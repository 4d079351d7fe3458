// One frame's cost, logic only (no draw passes) and as a headless run makes it (draw passes
// recorded, nothing drawn), over trivial instances beside real rooms: the menu with its
// rainbow and sheep, and the colour farmer (short 4) in play; and a room change into it.
// The real rooms run on the program's own platform (headless GL, loopback audio, real
// storage in a fresh save folder).
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "curriculum/sheep.h"

namespace {

using tc::bench::GameRun;
using tc::bench::TempSave;

class Busy : public tc::Instance {
  TC_KIND(Busy, tc::Instance)
 public:
  double acc = 0;
  void on_create() override { alarm[0] = 7; }
  void on_step() override { acc += x * 0.5; }
  void on_alarm(int) override { alarm[0] = 7; }
};

void BM_LogicFrameTrivial(benchmark::State& state) {
  tc::World w;
  w.add_room(tc::Room{"rm_bench", 0, 575, 1024, {}});
  w.start(0);
  for (int i = 0; i < state.range(0); ++i) w.create<Busy>(i, i, i % 7);
  for (auto _ : state) w.step_frame(false);
  state.SetLabel("step + alarm each");
}

void FrameOf(benchmark::State& state, bool draw, int short_n) {
  TempSave save;
  GameRun run(save.path());
  if (short_n < 0)
    run.enter(game::rm_menu);
  else
    run.play_short(short_n);
  run.world.step_frame();
  const int room = run.world.current_room();
  for (auto _ : state) run.world.step_frame(draw);
  state.counters["instances"] = run.world.instance_count();
  if (short_n < 0) {
    state.counters["sheep"] = tc::count<game::obj_sheep>();
  } else {
    const game::obj_short_canvas* c = run.world.first<game::obj_short_canvas>().get();
    state.counters["in_play"] = c && c->state == 1;
  }
  if (run.world.current_room() != room) state.SkipWithError("the room changed while measured");
}

void BM_LogicFrameMenu(benchmark::State& state) { FrameOf(state, false, -1); }
void BM_HeadlessFrameMenu(benchmark::State& state) { FrameOf(state, true, -1); }
void BM_LogicFrameShort4(benchmark::State& state) { FrameOf(state, false, 4); }
void BM_HeadlessFrameShort4(benchmark::State& state) { FrameOf(state, true, 4); }

void BM_RoomChangeIntoShort4(benchmark::State& state) {
  TempSave save;
  GameRun run(save.path());
  run.enter(game::rm_menu);
  for (auto _ : state) {
    run.enter(game::rm_short(4));  // leaves the room and builds the short
    run.world.step_frame();        // its first frame: the canvas's snapshot is cut
    state.PauseTiming();
    run.enter(game::rm_menu);
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_LogicFrameTrivial)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogicFrameMenu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessFrameMenu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogicFrameShort4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessFrameShort4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoomChangeIntoShort4)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
