// One frame of each one-picture game in play on the program's own platform (headless GL at
// 576 x 1024, loopback audio, real storage in a fresh save folder), drawn for real: the
// game's skeleton clipped to the scene square over the framework's room. Each game's logic
// alone (no draw passes) is measured beside it, and the empty placeholder short 12, drawn,
// as the framework's own cost.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "shorts/common/picture_choice_family.h"

namespace {

using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::TempSave;

// The sweet maker (28; its levers stay still until pulled), the puddle, the builder's paint,
// the cabbage patch, the service station, the boy's chair and the hat shop.
constexpr int kMembers[] = {28, 29, 35, 38, 43, 46, 54};

// Until the canvas has opened and the intro runs the scene's animation.
void open_scene(GameRun& run, int number) {
  run.enter(game::rm_short(number));
  for (int i = 0; i < 900; ++i) {
    game::obj_short_canvas* c = run.canvas();
    if (c && c->state == 1 && i > 200) break;
    run.world.step_frame();
  }
}

void MemberFrame(benchmark::State& state, int number, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_scene(run, number);
  measure_frames(state, run, kind);
  game::ChoicePicture* p = run.world.first<game::ChoicePicture>().get();
  state.counters["picture"] = p != nullptr;
  state.counters["animated"] = p && p->image_speed > 0;
}

void BM_EmptyShortFrame(benchmark::State& state) {
  TempSave save;
  GameRun run(save.path());
  open_scene(run, 12);
  measure_frames(state, run, Frame::drawn);
}

}  // namespace

int main(int argc, char** argv) {
  for (int n : kMembers) {
    const std::string name = "BM_Short" + std::to_string(n);
    benchmark::RegisterBenchmark((name + "Frame").c_str(), MemberFrame, n, Frame::drawn)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((name + "LogicFrame").c_str(), MemberFrame, n, Frame::logic)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("BM_EmptyShortFrame", BM_EmptyShortFrame)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
