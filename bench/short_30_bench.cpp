// Short 30's cost on the program's own platform (headless GL at 576 x 1024, loopback audio,
// real storage in a fresh save folder): one frame of the mole holes in play, moles popping
// up and hiding, with the meadow, the clouds and the gauge drawn; beside it, as the baseline
// of the same run, one frame of an empty room on the same platform, and one of short 13's
// flock on the same meadow.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/platform.h"
#include "bench/headless_run.h"
#include "curriculum/colour_table.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_rooms.h"
#include "curriculum/shorts_map.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"
#include "shell/metrics.h"
#include "shell/room_table.h"
#include "shell/rooms.h"
#include "shell/touch_pool.h"
#include "shorts/short_30/short_30.h"

namespace {

using tc::bench::headless_options;
using tc::bench::TempSave;

struct ShortRun {
  explicit ShortRun(const std::filesystem::path& save) : platform(headless_options(save)) {
    game::reset_globals();
    game::reset_framework_globals();
    game::global.current_mod = "en";
    game::global.shorts_map = game::fresh_shorts_map();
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
  }
  tc::Platform platform;
  tc::World world;
};

void BM_EmptyRoomFrame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path());
  run.world.step_frame();
  for (auto _ : state) run.world.step_frame();
}

void BM_Short30Frame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path());
  game::room_goto_f(game::rm_short(30));
  // Past the opening and the intro: waves of moles come and go.
  for (int i = 0; i < 60 * 15; ++i) run.world.step_frame();
  for (auto _ : state) run.world.step_frame();
  state.counters["moles"] = tc::count<game::obj_short_30_mole>();
}

// The same meadow with the flock of short 13 on it, as a neighbour to compare with.
void BM_MeadowFlockFrame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path());
  game::room_goto_f(game::rm_short(13));
  for (int i = 0; i < 60 * 15; ++i) run.world.step_frame();
  for (auto _ : state) run.world.step_frame();
}

}  // namespace

BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Short30Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeadowFlockFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
