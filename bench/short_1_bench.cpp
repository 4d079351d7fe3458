// One frame of short 1, the ducks and ducklings, in play on the program's own platform
// (headless GL at 576 x 1024, loopback audio, a fresh save folder), drawn for real: the
// ducklings swim, one is held by a finger, the tap runs and the soap's bubbles drift and pop.
// The same frame's logic alone (no draw passes) is measured beside it, and the frame of the
// empty placeholder short 12, drawn, as the framework's own cost in the same run.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "shorts/short_1/short_1.h"

namespace {

using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::TempSave;

// Entered as a replay, so that the ducklings take touches from the start; until the canvas
// has opened.
void open_short(GameRun& run, int number) {
  game::global.is_game_restart = 1;
  run.enter(game::rm_short(number));
  for (int i = 0; i < 600 && run.canvas() && run.canvas()->state != 1; ++i) run.world.step_frame();
}

void Short1(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_short(run, 1);
  auto* tap = run.world.first<game::obj_short_1_water>().get();
  if (tap) tap->on_mt_press();
  // A finger holds a duckling high over the bath, so that it is dragged and lifted each frame.
  game::obj_short_1_contr* c = run.world.first<game::obj_short_1_contr>().get();
  if (c && c->ducklings[0]) {
    game::obj_short_1_duckling& d = *c->ducklings[0];
    d.mt_mouse_x = d.x;
    d.mt_mouse_y = d.y - 150;
    d.on_mt_press();
  }
  auto* soap = run.world.first<game::obj_short_1_soap>().get();
  int frame = 0;
  measure_frames(state, run, kind, [&](bool draw) {
    if (soap && ++frame % 45 == 0) soap->on_mt_press();
    run.step(draw);
  });
  state.counters["bubbles"] = static_cast<double>(tc::count<game::obj_short_1_foam>());
  state.counters["open"] = run.canvas() && run.canvas()->state == 1;
}

void BM_Short1Frame(benchmark::State& state) { Short1(state, Frame::drawn); }
void BM_Short1LogicFrame(benchmark::State& state) { Short1(state, Frame::logic); }

void BM_Short12Frame(benchmark::State& state) {
  TempSave save;
  GameRun run(save.path());
  open_short(run, static_cast<int>(state.range(0)));
  measure_frames(state, run, Frame::drawn);
  state.counters["open"] = run.canvas() && run.canvas()->state == 1;
}

}  // namespace

BENCHMARK(BM_Short1Frame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Short1LogicFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Short12Frame)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
