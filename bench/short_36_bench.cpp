// One frame of short 36 in play on the program's own platform (headless GL at 576 x 1024,
// loopback audio, a fresh save folder), beside the same frame of an empty placeholder short
// as the baseline: the difference is what the short's own scene costs.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/platform.h"
#include "bench/headless_run.h"
#include "curriculum/short_rooms.h"
#include "game/colours.h"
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

// A short's room entered as the game enters it, stepped until its task has started.
struct ShortRun {
  ShortRun(const std::filesystem::path& save, int number) : platform(headless_options(save)) {
    game::reset_globals();
    game::global.current_mod = "en";
    game::global.short_color = game::kBlue;
    game::global.short_color_name = "blue";
    platform.attach(world);
    game::add_shell_rooms(world);
    game::add_short_rooms(world);
    world.add_room(tc::Room{"rm_boot", 1, 575, 1024, [] {
                              tc::create<game::obj_mtPool>(0, 0, -1);
                              tc::create<game::obj_metric_control>(0, 0, 0);
                            }});
    world.start(1);
    game::room_goto_f(game::rm_short(number));
    // The canvas opens, the intro speaks, the task starts: the picture is in play.
    for (int i = 0; i < 60 * 12; ++i) world.step_frame();
  }
  tc::Platform platform;
  tc::World world;
};

void run_frames(benchmark::State& state, int number) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path(), number);
  for (auto _ : state) run.world.step_frame();
}

void BM_Short36Frame(benchmark::State& state) { run_frames(state, 36); }
// An empty placeholder short: the framework's canvas, buttons and hand alone.
void BM_PlaceholderFrame(benchmark::State& state) { run_frames(state, 15); }

}  // namespace

BENCHMARK(BM_Short36Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceholderFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
