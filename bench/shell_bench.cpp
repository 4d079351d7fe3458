// The shell's costs as a player meets them, on the program's own platform (headless GL,
// loopback audio, real storage and services in a fresh save folder):
//   cold start to the first presented frame, a room change, resident memory after the splash.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/options.h"
#include "bench/headless_run.h"
#include "app/platform.h"
#include "app/room_table.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"
#include "platform/services/services.h"
#include "platform/gfx/renderer.h"
#include "shell/rooms.h"

namespace {

using tc::bench::headless_options;
using tc::bench::TempSave;

// One whole run: the platform, the world, the rooms, the start room, frames.
struct Run {
  explicit Run(const std::filesystem::path& save) : platform(headless_options(save)) {
    game::reset_globals();
    platform.attach(world);
    tc::set_up_game(world, 4);
    world.start(tc::first_room());
  }
  tc::Platform platform;
  tc::World world;
};

double resident_mb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(256, '\n');
  }
  return 0;
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  for (auto _ : state) {
    TempSave save;
    {
      Run run(save.path());
      run.world.step_frame();
      benchmark::DoNotOptimize(run.world.frame());
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

void BM_RoomChange(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  Run run(save.path());
  while (run.world.current_room() == game::rm_start) run.world.step_frame();
  for (auto _ : state) {
    game::room_goto_f(game::rm_menu);
    run.world.step_frame();  // the frame that leaves the room and enters the new one
  }
}

// Alone in its process (--benchmark_filter=Resident) it shows what a player's run holds.
void BM_ResidentMemoryAfterSplash(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  double before = resident_mb(), platform = 0, after = 0;
  for (auto _ : state) {
    TempSave save;
    tc::Options o = headless_options(save.path());
    game::reset_globals();
    tc::Platform p(o);
    platform = resident_mb();
    tc::World world;
    p.attach(world);
    tc::set_up_game(world, 4);
    world.start(tc::first_room());
    while (world.current_room() == game::rm_start) world.step_frame();
    world.step_frame();
    after = resident_mb();
  }
  state.counters["process_start_MB"] = before;
  state.counters["platform_MB"] = platform;
  state.counters["resident_MB"] = after;
}

// The same platform through as many frames with one trivial drawing: what the renderer and
// audio hold whatever the game does, to read the figure above against.
struct PlainDrawer : tc::Instance {
  void on_draw() override {
    tc::renderer().fill_rect(0, 0, 575, 1024, 0xFFFFFF);
    tc::renderer().fill_rect(0, 0, 575, 1024, 0xFFFFFF, 0.5);
    tc::renderer().draw_sprite(tc::renderer().fallback_picture(), 0, 100, 100);
  }
};

void BM_ResidentMemoryPlatformAlone(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  double mb = 0;
  for (auto _ : state) {
    TempSave save;
    tc::Platform p(headless_options(save.path()));
    tc::World world;
    p.attach(world);
    world.add_room(tc::Room{"rm_plain", 1, 575, 1024, [] { tc::create<PlainDrawer>(0, 0, 0); }});
    world.start(1);
    for (int i = 0; i < 161; ++i) world.step_frame();
    mb = resident_mb();
  }
  state.counters["resident_MB"] = mb;
}

}  // namespace

BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);
BENCHMARK(BM_RoomChange)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ResidentMemoryAfterSplash)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ResidentMemoryPlatformAlone)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
