// The menu's costs on the program's own platform (headless GL, loopback audio, real storage
// in a fresh save folder): one frame of the menu with its rainbow and sheep, and a whole
// visit (the record read back, the choice, the layout and the sheep's placement).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "bench/game_run.h"
#include "curriculum/sheep.h"

namespace {

using tc::bench::TempSave;

struct MenuRun : tc::bench::GameRun {
  explicit MenuRun(const std::filesystem::path& save) : GameRun(save) { enter(game::rm_menu); }
};

void BM_MenuFrame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  MenuRun run(save.path());
  run.world.step_frame();
  for (auto _ : state) run.world.step_frame();
  state.counters["sheep"] = tc::count<game::obj_sheep>();
}

void BM_MenuVisit(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  MenuRun run(save.path());
  for (auto _ : state) {
    game::room_goto_f(game::rm_menu);
    run.world.step_frame();  // leaves the menu and builds it afresh
  }
}

}  // namespace

BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuVisit)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
