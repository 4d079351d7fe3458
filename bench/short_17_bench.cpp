// Short 17's cost on the program's own platform (headless GL at 576 x 1024, loopback audio,
// real storage in a fresh save folder): one frame of the ice creams in play, drawn for real,
// with the tongue held, stretched and licking, so that each frame draws the tongue into its
// surface, makes its picture and tests the tip against the ice creams' pixels; beside it the
// same frame's logic alone (no draw passes), and as the baseline of the same run one frame of
// an empty room on the same platform, drawn.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "curriculum/short_controller.h"
#include "shorts/short_17/short_17.h"

namespace {

using tc::bench::BM_EmptyRoomFrame;
using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::TempSave;

void Short17(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  run.enter(game::rm_short(17));
  // Past the opening, the intro and the task line: the tongue takes touches.
  for (int i = 1; i < 60 * 15; ++i) run.world.step_frame();
  auto* c = dynamic_cast<game::obj_short_17_contr*>(game::current_controller());
  game::obj_short_17_tongue* t = c ? c->tongue.get() : nullptr;
  if (!t) {
    state.SkipWithError("no tongue");
    return;
  }
  // Held by a finger pulled up towards the middle ice cream.
  t->mt_enable = 1;
  t->press = 1;
  t->press_y = t->y - 80;
  t->mt_mouse_x = t->x - 20;
  t->mt_mouse_y = t->press_y - 220;
  int licks = 0;
  measure_frames(state, run, kind, [&](bool draw) {
    run.step(draw);
    // Never licked away: the game stays in play for as long as the benchmark runs.
    for (auto& r : c->ices) {
      if (!r || r->stage < game::kIceStages - 1) continue;
      licks += r->stage;
      r->stage = 0;
      r->cnt = 0;
      r->sprite_index = r->spr_stages[0];
    }
  });
  state.counters["stages_licked"] = licks;
}

void BM_Short17Frame(benchmark::State& state) { Short17(state, Frame::drawn); }
void BM_Short17LogicFrame(benchmark::State& state) { Short17(state, Frame::logic); }

}  // namespace

BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Short17Frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Short17LogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
