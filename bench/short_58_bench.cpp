// One drawn frame of the claw machine in play on the program's own platform (headless GL at
// 576 x 1024, loopback audio, a fresh save folder): the backdrop, the four tinted toys and the
// claw on its rod drawn clipped to the glass, the machine's top over them, while a finger
// holds a side button and the claw travels and leans, turning at each reach; beside it the
// same frame's logic alone (no draw passes). The baselines measured in the same run, drawn:
// one frame of an empty room on the same platform, and one frame of the sheep and wolves
// (short 13), a built short with a full scene.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "curriculum/short_globals.h"
#include "game/globals.h"
#include "platform/input/input.h"
#include "shorts/short_58/short_58.h"

namespace {

using tc::bench::BM_EmptyRoomFrame;
using tc::bench::BM_SheepFrame;
using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::open_room;
using tc::bench::TempSave;

// The point of a side button of the panel.
void button_point(const game::Short58Button& b, double& px, double& py) {
  const game::FrameworkGlobals& fw = game::framework_global();
  px = fw.g_x + b.x * game::global.g_scale;
  py = fw.g_y + b.y * game::global.g_scale;
}

void ClawMachine(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_room(run, game::rm_short(58), 60 * 14);
  const game::obj_short_58_contr* c = tc::world().first<game::obj_short_58_contr>().get();
  if (!c || !c->panel || c->panel->mt_enable != 1) {
    state.SkipWithError("the claw machine is not in play");
    return;
  }
  // The finger goes from one side button to the other every 50 frames: the claw crosses the
  // glass (40 steps) and leans, and the motor sound starts again as it ends.
  int frame = 0;
  bool right = true;
  double px = 0, py = 0;
  button_point(game::kShort58Right, px, py);
  tc::input().queue_press(0, px, py);
  measure_frames(state, run, kind, [&](bool draw) {
    ++frame;
    if (frame % 50 == 0) {
      tc::input().queue_release(0, px, py);
    } else if (frame % 50 == 1) {
      right = !right;
      button_point(right ? game::kShort58Right : game::kShort58Left, px, py);
      tc::input().queue_press(0, px, py);
    }
    run.step(draw);
  });
  state.counters["toys"] = tc::count<game::obj_short_58_toy>();
}

void BM_ClawMachineFrame(benchmark::State& state) { ClawMachine(state, Frame::drawn); }
void BM_ClawMachineLogicFrame(benchmark::State& state) { ClawMachine(state, Frame::logic); }

}  // namespace

BENCHMARK(BM_SheepFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClawMachineFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClawMachineLogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
