// The asteroid galaxy's frame cost on the program's own platform (headless GL at
// 576 x 1024, loopback audio, real storage in a fresh save folder): one frame in play, drawn
// for real, three asteroids drifting and taking shots, the rocket steered to and fro; beside
// it the same frame's logic alone (no draw passes), and the empty placeholder short 12,
// drawn, as the framework's own cost in the same run.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "shorts/short_33/short_33.h"

namespace {

using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::TempSave;

// Until the canvas has opened.
void open_short(GameRun& run, int number) {
  run.enter(game::rm_short(number));
  for (int i = 0; i < 60 * 30 && !(run.canvas() && run.canvas()->state == 1); ++i)
    run.world.step_frame();
}

void Short33(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_short(run, 33);
  auto* c = run.world.first<game::obj_short_33_contr>().get();
  for (int i = 0; i < 60 * 30 && tc::count<game::obj_short_33_asteroid>() == 0; ++i)
    run.world.step_frame();
  int frame = 0;
  measure_frames(state, run, kind, [&](bool draw) {
    // Steered left and right by turns, as a child chases the asteroids.
    if (game::obj_short_33_ship* ship = c->ship.get()) {
      ship->move_right = (frame / 60) % 2;
      ship->move_left = 1 - ship->move_right;
    }
    ++frame;
    run.step(draw);
    // The fifth target would end the game; the benchmark measures play.
    c->cnt = 0;
  });
  state.counters["asteroids"] = tc::count<game::obj_short_33_asteroid>();
  state.counters["shots"] = tc::count<game::obj_short_33_fire>();
}

void BM_Short33Frame(benchmark::State& state) { Short33(state, Frame::drawn); }
void BM_Short33LogicFrame(benchmark::State& state) { Short33(state, Frame::logic); }

void BM_PlaceholderFrame(benchmark::State& state) {
  TempSave save;
  GameRun run(save.path());
  open_short(run, 12);
  measure_frames(state, run, Frame::drawn);
}

}  // namespace

BENCHMARK(BM_Short33Frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Short33LogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceholderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
