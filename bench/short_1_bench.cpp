// One frame of short 1, the ducks and ducklings, in play on the program's own platform
// (headless GL at 576 x 1024, loopback audio, a fresh save folder): the ducklings swim, one is
// held by a finger, the tap runs and the soap's bubbles drift and pop. Beside it, the same
// frame of the empty placeholder short 12, the framework's own cost, measured in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/options.h"
#include "app/platform.h"
#include "bench/headless_run.h"
#include "curriculum/short_canvas.h"
#include "curriculum/short_rooms.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"
#include "shell/room_table.h"
#include "shell/rooms.h"
#include "shell/touch_pool.h"
#include "shorts/short_1/short_1.h"

namespace {

using tc::bench::headless_options;
using tc::bench::TempSave;

struct ShortRun {
  ShortRun(const std::filesystem::path& save, int number) : platform(headless_options(save)) {
    game::reset_globals();
    game::global.current_mod = "en";
    game::global.short_color = 13452583;
    game::global.short_color_name = "blue";
    game::global.is_game_restart = 1;  // the ducklings take touches from the start
    platform.attach(world);
    game::add_short_rooms(world);
    game::add_shell_rooms(world);
    world.add_room(tc::Room{"rm_boot", 1, 575, 1024, [] { tc::create<game::obj_mtPool>(0, 0, -1); }});
    world.start(1);
    game::room_goto_f(game::rm_short(number));
    world.step_frame();
    for (int i = 0; i < 600 && canvas() && canvas()->state != 1; ++i) world.step_frame();
  }
  game::obj_short_canvas* canvas() { return world.first<game::obj_short_canvas>().get(); }
  tc::Platform platform;
  tc::World world;
};

void BM_Short1Frame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path(), 1);
  auto* tap = run.world.first<game::obj_short_1_water>().get();
  if (tap) tap->on_mt_press();
  // A finger holds a duckling high over the bath, so that it is dragged and lifted each frame.
  game::obj_short_1_contr* c = run.world.first<game::obj_short_1_contr>().get();
  if (c && c->ducklings[0]) {
    game::obj_short_1_duckling& d = *c->ducklings[0];
    d.mt_mouse_x = d.x;
    d.mt_mouse_y = d.y - 150;
    d.on_mt_press();
  }
  auto* soap = run.world.first<game::obj_short_1_soap>().get();
  int frame = 0;
  for (auto _ : state) {
    if (soap && ++frame % 45 == 0) soap->on_mt_press();
    run.world.step_frame();
  }
  state.counters["bubbles"] = static_cast<double>(tc::count<game::obj_short_1_foam>());
  state.counters["open"] = run.canvas() && run.canvas()->state == 1;
}

void BM_Short12Frame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path(), static_cast<int>(state.range(0)));
  for (auto _ : state) run.world.step_frame();
  state.counters["open"] = run.canvas() && run.canvas()->state == 1;
}

}  // namespace

BENCHMARK(BM_Short1Frame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Short12Frame)->Arg(12)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
