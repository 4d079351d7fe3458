// One drawn frame of the fishing in play on the program's own platform (headless GL at
// 576 x 1024, loopback audio, a fresh save folder): the scene's skeleton, the waving band as
// one textured strip of 241 columns, the fisher, three swimming fish drawn clipped and the
// hook with its line, float and arrow; and a frame with the hook under water, where the float
// searches the surface for the line's crossing. Beside them the same frame's logic alone.
// The baselines measured in the same run, drawn: one frame of an empty room on the same
// platform, and one frame of the sheep and wolves (short 13), a built short with a full scene.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "shorts/short_45/short_45.h"

namespace {

using tc::bench::BM_EmptyRoomFrame;
using tc::bench::BM_SheepFrame;
using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::open_room;
using tc::bench::TempSave;

game::obj_short_45_hook* the_hook() {
  auto* c = tc::world().first<game::obj_short_45_contr>().get();
  return c ? c->hook() : nullptr;
}

void Fishing(benchmark::State& state, Frame kind, bool under_water) {
  TempSave save;
  GameRun run(save.path());
  open_room(run, game::rm_short(45));
  game::obj_short_45_hook* h = the_hook();
  if (!h) {
    state.SkipWithError("no hook");
    return;
  }
  if (under_water) {
    // Held slanted under the surface: the float's crossing search runs every frame.
    h->state = game::kHookUnder;
    h->xstep = h->ystep = 0;
    h->x = h->tip_x() + 120;
    h->y = game::framework_global().g_y + 200 * game::global.g_scale;
    h->image_angle = 30;
    // Nothing to catch where it hangs.
    for (auto& f : tc::world().first<game::obj_short_45_contr>()->fish)
      if (f) f->y = -3000;
  }
  state.counters["state"] = h->state;
  measure_frames(state, run, kind);
}

void BM_FishingFrame(benchmark::State& state) { Fishing(state, Frame::drawn, false); }
void BM_FishingUnderWaterFrame(benchmark::State& state) { Fishing(state, Frame::drawn, true); }
void BM_FishingLogicFrame(benchmark::State& state) { Fishing(state, Frame::logic, false); }

}  // namespace

BENCHMARK(BM_SheepFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FishingFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FishingUnderWaterFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FishingLogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
