// The asteroid galaxy's frame cost on the program's own platform (headless GL at
// 576 x 1024, loopback audio, real storage in a fresh save folder): one frame in play, three
// asteroids drifting and taking shots, the rocket steered to and fro; beside it the empty
// placeholder short 12 as the framework's own cost in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/options.h"
#include "app/platform.h"
#include "bench/headless_run.h"
#include "curriculum/short_canvas.h"
#include "curriculum/short_rooms.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"
#include "shell/room_table.h"
#include "shell/rooms.h"
#include "shell/touch_pool.h"
#include "shorts/short_33/short_33.h"

namespace {

using tc::bench::headless_options;
using tc::bench::TempSave;

struct ShortRun {
  ShortRun(const std::filesystem::path& save, int number) : platform(headless_options(save)) {
    game::reset_globals();
    game::global.current_mod = "en";
    game::global.short_color = 13452583;
    game::global.short_color_name = "blue";
    platform.attach(world);
    game::add_short_rooms(world);
    game::add_shell_rooms(world);
    world.add_room(tc::Room{"rm_boot", 1, 575, 1024, [] { tc::create<game::obj_mtPool>(0, 0, -1); }});
    world.start(1);
    game::room_goto_f(game::rm_short(number));
    world.step_frame();
    for (int i = 0; i < 60 * 30; ++i) {
      game::obj_short_canvas* c = world.first<game::obj_short_canvas>().get();
      if (c && c->state == 1) break;
      world.step_frame();
    }
  }
  tc::Platform platform;
  tc::World world;
};

void BM_Short33Frame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path(), 33);
  auto* c = run.world.first<game::obj_short_33_contr>().get();
  for (int i = 0; i < 60 * 30 && tc::count<game::obj_short_33_asteroid>() == 0; ++i)
    run.world.step_frame();
  int frame = 0;
  for (auto _ : state) {
    // Steered left and right by turns, as a child chases the asteroids.
    if (game::obj_short_33_ship* ship = c->ship.get()) {
      ship->move_right = (frame / 60) % 2;
      ship->move_left = 1 - ship->move_right;
    }
    ++frame;
    run.world.step_frame();
    // The fifth target would end the game; the benchmark measures play.
    c->cnt = 0;
  }
  state.counters["asteroids"] = tc::count<game::obj_short_33_asteroid>();
  state.counters["shots"] = tc::count<game::obj_short_33_fire>();
}

void BM_PlaceholderFrame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path(), 12);
  for (auto _ : state) run.world.step_frame();
}

}  // namespace

BENCHMARK(BM_Short33Frame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceholderFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
