// Duck shooting's frame cost on the program's own platform (headless GL at 576 x 1024,
// loopback audio, real storage in a fresh save folder): one frame in play, the conveyor
// running, the pouch held with its aiming dots, and balls in flight; beside it the empty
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
#include "platform/input/attach.h"
#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"
#include "shell/room_table.h"
#include "shell/rooms.h"
#include "shell/touch_pool.h"
#include "shorts/short_32/short_32.h"
#include "shorts/short_32/slingshot.h"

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
    tc::attach_input(world, tc::input(), nullptr);
    game::add_short_rooms(world);
    game::add_shell_rooms(world);
    world.add_room(tc::Room{"rm_boot", 1, 575, 1024, [] { tc::create<game::obj_mtPool>(0, 0, -1); }});
    world.start(1);
    game::room_goto_f(game::rm_short(number));
    world.step_frame();
    for (int i = 0; i < 60 * 30 && !open(); ++i) world.step_frame();
  }
  bool open() {
    game::obj_short_canvas* c = world.first<game::obj_short_canvas>().get();
    return c && c->state == 1;
  }
  tc::Platform platform;
  tc::World world;
};

void BM_Short32Frame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path(), 32);
  auto* c = run.world.first<game::obj_short_32_contr>().get();
  for (int i = 0; i < 60 * 30 && c->gun->mt_enable == 0; ++i) run.world.step_frame();
  game::obj_short_32_gun& gun = *c->gun;
  // Two shots in flight, then the pouch held and pulled, so the dots are drawn.
  for (int shot = 0; shot < 2; ++shot) {
    tc::input().queue_press(0, gun.x, gun.y);
    run.world.step_frame();
    tc::input().queue_move(0, gun.x + 30 * shot, gun.y + 90);
    run.world.step_frame();
    tc::input().queue_release(0, gun.x + 30 * shot, gun.y + 90);
    for (int i = 0; i < 6; ++i) run.world.step_frame();
  }
  tc::input().queue_press(0, gun.x, gun.y);
  run.world.step_frame();
  double wiggle = 0;
  for (auto _ : state) {
    // The finger keeps moving, so the aim is worked out afresh every frame.
    wiggle = wiggle > 40 ? 0 : wiggle + 1;
    tc::input().queue_move(0, gun.x - wiggle, gun.y + 80);
    run.world.step_frame();
    // Hits would end the game; the benchmark measures play.
    gun.ball_cnt = game::kShort32Hits;
  }
  state.counters["ducks"] = tc::count<game::obj_short_32_duck>();
  state.counters["dots"] = static_cast<double>(gun.dots.size());
}

void BM_PlaceholderFrame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  TempSave save;
  ShortRun run(save.path(), 12);
  for (auto _ : state) run.world.step_frame();
}

}  // namespace

BENCHMARK(BM_Short32Frame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceholderFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
