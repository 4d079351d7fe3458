// One drawn frame of the popping balloons in play on the program's own platform (headless GL at
// 576 x 1024, loopback audio, a fresh save folder): the seven balloons and the bunny drawn
// clipped, the zones following their bones. Beside it, the baselines measured in the same run:
// one frame of an empty room on the same platform, and one frame of the sheep and wolves
// (short 13), a built short with a full scene.
#include <benchmark/benchmark.h>

#include "app/platform.h"
#include "bench/headless_run.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_rooms.h"
#include "curriculum/shorts_map.h"
#include "game/colours.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/input/attach.h"
#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"
#include "shell/room_table.h"
#include "shell/rooms.h"
#include "shell/touch_pool.h"
#include "shorts/short_22/short_22.h"

namespace {

using tc::bench::headless_options;
using tc::bench::TempSave;

struct ShortRun {
  ShortRun(const std::filesystem::path& save, int room) : platform(headless_options(save)) {
    game::reset_globals();
    game::reset_framework_globals();
    game::global.current_mod = "en";
    game::global.shorts_map = game::fresh_shorts_map();
    game::global.short_color = game::kBlue;
    game::global.short_color_name = "blue";
    platform.attach(world);
    // Every frame drawn, as a window shows it: headless runs otherwise draw only frames read.
    platform.renderer().set_frame_policy(tc::FramePolicy::every_frame);
    // The input is the process's own: a finger a former run left down must not stay down.
    tc::input().reset();
    tc::attach_input(world, tc::input());
    game::add_shell_rooms(world);
    game::add_short_rooms(world);
    world.add_room(tc::Room{"rm_boot", 1, 575, 1024, [] { tc::create<game::obj_mtPool>(0, 0, -1); }});
    world.start(1);
    if (room >= 0) {
      world.goto_room(room);
      // Past the canvas's opening and the intro: the balloons bob and take taps.
      for (int i = 0; i < 60 * 12; ++i) world.step_frame();
    }
  }
  tc::Platform platform;
  tc::World world;
};

void BM_EmptyRoomFrame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path(), -1);
  for (auto _ : state) run.world.step_frame();
}

void BM_BalloonsFrame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path(), game::rm_short(22));
  state.counters["zones"] = tc::count<game::obj_short_22_baloon_mask>();
  for (auto _ : state) run.world.step_frame();
}

void BM_SheepFrame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path(), game::rm_short(13));
  for (auto _ : state) run.world.step_frame();
}

}  // namespace

BENCHMARK(BM_SheepFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BalloonsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
