// One drawn frame of the memory cards in play on the program's own platform (headless GL at
// 576 x 1024, loopback audio, a fresh save folder): the room's backdrop, six cards (one held
// face up, so a face, its tinted star and the star's smile are drawn beside five backs) and
// the bird; beside it the same frame's logic alone (no draw passes). The baselines measured
// in the same run, drawn: one frame of an empty room on the same platform, and one frame of
// the sheep and wolves (short 13), a built short with a full scene.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "curriculum/short_controller.h"
#include "platform/runtime/world.h"
#include "shorts/short_56/short_56.h"

namespace {

using tc::bench::BM_EmptyRoomFrame;
using tc::bench::BM_SheepFrame;
using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::open_room;
using tc::bench::TempSave;

void Cards(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_room(run, game::rm_short(56));
  // One card lies face up with no timer running, so it stays up while measured.
  if (auto* k = tc::world().first<game::obj_short_56_card>().get()) {
    k->flipped = 1;
    k->image_speed = game::kCardFlipSpeed;
    game::play_animation(*k, "idle_1");
  }
  state.counters["cards"] = tc::count<game::obj_short_56_card>();
  measure_frames(state, run, kind);
}

void BM_CardsFrame(benchmark::State& state) { Cards(state, Frame::drawn); }
void BM_CardsLogicFrame(benchmark::State& state) { Cards(state, Frame::logic); }

}  // namespace

BENCHMARK(BM_SheepFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CardsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CardsLogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
