// The shell's room change as a player meets it, on the program's own platform (headless
// GL, loopback audio, real storage and services in a fresh save folder). Start-up and
// resident memory are measured in processes of their own (bench/process_bench.cpp,
// bench/memory_bench.cpp).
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

}  // namespace

BENCHMARK(BM_RoomChange)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_MAIN();
