// Short 17's cost on the program's own platform (headless GL at 576 x 1024, loopback audio,
// real storage in a fresh save folder): one frame of the ice creams in play with the tongue
// held, stretched and licking, so that each frame draws the tongue into its surface, makes its
// picture and tests the tip against the ice creams' pixels; beside it, as the baseline of the
// same run, one frame of an empty room on the same platform.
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
#include "shorts/short_17/short_17.h"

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

void BM_Short17Frame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path());
  game::room_goto_f(game::rm_short(17));
  // Past the opening, the intro and the task line: the tongue takes touches.
  for (int i = 0; i < 60 * 15; ++i) run.world.step_frame();
  auto* c = dynamic_cast<game::obj_short_17_contr*>(game::current_controller());
  game::obj_short_17_tongue* t = c ? c->tongue.get() : nullptr;
  if (!t) {
    state.SkipWithError("no tongue");
    return;
  }
  // Held by a finger pulled up towards the middle ice cream.
  t->mt_enable = 1;
  t->press = 1;
  t->press_y = t->y - 80;
  t->mt_mouse_x = t->x - 20;
  t->mt_mouse_y = t->press_y - 220;
  int licks = 0;
  for (auto _ : state) {
    run.world.step_frame();
    // Never licked away: the game stays in play for as long as the benchmark runs.
    for (auto& r : c->ices) {
      if (!r || r->stage < game::kIceStages - 1) continue;
      licks += r->stage;
      r->stage = 0;
      r->cnt = 0;
      r->sprite_index = r->spr_stages[0];
    }
  }
  state.counters["stages_licked"] = licks;
}

}  // namespace

BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Short17Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
