// One frame of the builder's paint in play on the program's own platform (headless GL at
// 576 x 1024, loopback audio, real storage in a fresh save folder): the builder's skeleton
// drawn clipped to the scene square over the framework's room. The empty placeholder short 12
// is measured beside it as the framework's own cost.
#include <benchmark/benchmark.h>

#include <filesystem>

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
#include "shorts/common/picture_choice_family.h"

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
    // Until the canvas has opened and the intro runs the scene's animation.
    for (int i = 0; i < 900; ++i) {
      game::obj_short_canvas* c = world.first<game::obj_short_canvas>().get();
      if (c && c->state == 1 && i > 200) break;
      world.step_frame();
    }
  }
  tc::Platform platform;
  tc::World world;
};

void BM_Short35Frame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path(), 35);
  for (auto _ : state) run.world.step_frame();
  game::ChoicePicture* p = run.world.first<game::ChoicePicture>().get();
  state.counters["animated"] = p && p->image_speed > 0;
}

void BM_EmptyShortFrame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path(), 12);
  for (auto _ : state) run.world.step_frame();
}

}  // namespace

BENCHMARK(BM_Short35Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyShortFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
