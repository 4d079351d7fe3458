// The menu's costs on the program's own platform (headless GL, loopback audio, real storage
// in a fresh save folder): one frame of the menu with its rainbow and sheep, and a whole
// visit (the record read back, the choice, the layout and the sheep's placement).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/options.h"
#include "bench/headless_run.h"
#include "app/platform.h"
#include "curriculum/menu_rooms.h"
#include "curriculum/sheep.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"
#include "shell/metrics.h"
#include "shell/room_table.h"
#include "shell/rooms.h"
#include "shell/touch_pool.h"

namespace {

using tc::bench::headless_options;
using tc::bench::TempSave;

// The menu entered from a plain room that makes the run's objects as the splash would.
struct MenuRun {
  explicit MenuRun(const std::filesystem::path& save) : platform(headless_options(save)) {
    game::reset_globals();
    game::global.current_mod = "en";
    platform.attach(world);
    game::add_menu_rooms(world);
    game::add_shell_rooms(world);
    world.add_room(tc::Room{"rm_boot", 1, 575, 1024, [] {
                              tc::create<game::obj_mtPool>(0, 0, -1);
                              tc::create<game::obj_metric_control>(0, 0, 0);
                            }});
    world.start(1);
    game::room_goto_f(game::rm_menu);
    world.step_frame();
  }
  tc::Platform platform;
  tc::World world;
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
