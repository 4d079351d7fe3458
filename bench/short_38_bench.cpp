// One frame of the cabbage patch in play on the program's own platform (headless GL at
// 576 x 1024, loopback audio, real storage in a fresh save folder), drawn for real:
// the rabbit's and the cabbages' skeleton clipped to the scene square over the framework's room. The short's logic
// alone (no draw passes) is measured beside it, and the empty placeholder short 12, drawn, as
// the framework's own cost.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "shorts/common/picture_choice_family.h"

namespace {

using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::TempSave;

// Until the canvas has opened and the intro runs the scene's animation.
void open_scene(GameRun& run, int number) {
  run.enter(game::rm_short(number));
  for (int i = 0; i < 900; ++i) {
    game::obj_short_canvas* c = run.canvas();
    if (c && c->state == 1 && i > 200) break;
    run.world.step_frame();
  }
}

void Short38(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_scene(run, 38);
  measure_frames(state, run, kind);
  game::ChoicePicture* p = run.world.first<game::ChoicePicture>().get();
  state.counters["animated"] = p && p->image_speed > 0;
}

void BM_Short38Frame(benchmark::State& state) { Short38(state, Frame::drawn); }
void BM_Short38LogicFrame(benchmark::State& state) { Short38(state, Frame::logic); }

void BM_EmptyShortFrame(benchmark::State& state) {
  TempSave save;
  GameRun run(save.path());
  open_scene(run, 12);
  measure_frames(state, run, Frame::drawn);
}

}  // namespace

BENCHMARK(BM_Short38Frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Short38LogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyShortFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
