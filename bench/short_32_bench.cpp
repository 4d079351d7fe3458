// Duck shooting's frame cost on the program's own platform (headless GL at 576 x 1024,
// loopback audio, real storage in a fresh save folder): one frame in play, drawn for real, the
// conveyor running, the pouch held with its aiming dots, and balls in flight; beside it the
// same frame's logic alone (no draw passes), and the empty placeholder short 12, drawn, as
// the framework's own cost in the same run.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "shorts/short_32/short_32.h"
#include "shorts/short_32/slingshot.h"

namespace {

using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::TempSave;

// Until the canvas has opened.
void open_short(GameRun& run, int number) {
  run.take_input();
  run.enter(game::rm_short(number));
  for (int i = 0; i < 60 * 30 && !(run.canvas() && run.canvas()->state == 1); ++i)
    run.world.step_frame();
}

void Short32(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_short(run, 32);
  auto* c = run.world.first<game::obj_short_32_contr>().get();
  for (int i = 0; i < 60 * 30 && c->gun->mt_enable == 0; ++i) run.world.step_frame();
  game::obj_short_32_gun& gun = *c->gun;
  // Two shots in flight, then the pouch held and pulled, so the dots are drawn.
  for (int shot = 0; shot < 2; ++shot) {
    tc::input().queue_press(0, gun.x, gun.y);
    run.world.step_frame();
    tc::input().queue_move(0, gun.x + 30 * shot, gun.y + 90);
    run.world.step_frame();
    tc::input().queue_release(0, gun.x + 30 * shot, gun.y + 90);
    for (int i = 0; i < 6; ++i) run.world.step_frame();
  }
  tc::input().queue_press(0, gun.x, gun.y);
  run.world.step_frame();
  double wiggle = 0;
  measure_frames(state, run, kind, [&](bool draw) {
    // The finger keeps moving, so the aim is worked out afresh every frame.
    wiggle = wiggle > 40 ? 0 : wiggle + 1;
    tc::input().queue_move(0, gun.x - wiggle, gun.y + 80);
    run.step(draw);
    // Hits would end the game; the benchmark measures play.
    gun.ball_cnt = game::kShort32Hits;
  });
  state.counters["ducks"] = tc::count<game::obj_short_32_duck>();
  state.counters["dots"] = static_cast<double>(gun.dots.size());
}

void BM_Short32Frame(benchmark::State& state) { Short32(state, Frame::drawn); }
void BM_Short32LogicFrame(benchmark::State& state) { Short32(state, Frame::logic); }

void BM_PlaceholderFrame(benchmark::State& state) {
  TempSave save;
  GameRun run(save.path());
  open_short(run, 12);
  measure_frames(state, run, Frame::drawn);
}

}  // namespace

BENCHMARK(BM_Short32Frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Short32LogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceholderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
