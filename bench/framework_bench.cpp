// A short's framework costs on the program's own platform (headless GL, loopback audio, real
// storage in a fresh save folder), in the placeholder short 12, whose scene is empty so only
// the framework is measured: a frame while the canvas holds the room back (backdrop, clipped
// snapshot and canvas skeleton drawn in window pixels), a frame of the open room, and the
// room's entry (set-up of the controller, canvas, bear, hand and buttons, and the snapshot
// cut from the first rendered frame).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "bench/game_run.h"

namespace {

using tc::bench::TempSave;

// The placeholder short 12 entered from a plain room.
struct ShortRun : tc::bench::GameRun {
  explicit ShortRun(const std::filesystem::path& save) : GameRun(save) { enter(game::rm_short(12)); }
};

void BM_ShortCanvasFrame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path());
  run.world.step_frame();
  // Held on its first frame, the canvas keeps drawing the transition every frame.
  run.canvas()->alarm[game::kCanvasAlarmOpen] = -1;
  const int snapshot = run.canvas()->spr_game;
  for (auto _ : state) run.world.step_frame();
  state.counters["recaptured"] = run.canvas()->spr_game != snapshot;
}

void BM_ShortOpenFrame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path());
  for (int i = 0; i < 600 && run.canvas()->state != 1; ++i) run.world.step_frame();
  for (auto _ : state) run.world.step_frame();
  state.counters["open"] = run.canvas()->state == 1;
}

void BM_ShortEntry(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path());
  for (auto _ : state) {
    game::room_goto_f(game::rm_short(12));
    run.world.step_frame();  // leaves the room and builds it afresh
    run.world.step_frame();  // its first frame: the snapshot is cut
  }
}

}  // namespace

BENCHMARK(BM_ShortCanvasFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShortOpenFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShortEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
