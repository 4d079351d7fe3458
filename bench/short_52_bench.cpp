// Short 52's cost on the program's own platform (headless GL at 576 x 1024, loopback audio,
// real storage in a fresh save folder): one frame of the picture book in play, drawn for
// real, the opened book with its three pictures, their words and the turning pointer over
// the reading corner; beside it the same frame's logic alone, and as the baseline of the same
// run one frame of an empty room on the same platform.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "shorts/short_52/short_52.h"

namespace {

using tc::bench::BM_EmptyRoomFrame;
using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::open_room;
using tc::bench::TempSave;

// The pages are open and the pointer has come; the chain is held before its end so that
// the measured frames stay in the book.
void Short52(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_room(run, game::rm_short(52), 60 * 8);
  auto* c = dynamic_cast<game::obj_short_52_contr*>(game::current_controller());
  if (!c) {
    state.SkipWithError("no book controller");
    return;
  }
  measure_frames(state, run, kind, [&](bool draw) {
    c->alarm[game::kAlarmIdleHint] = 60;
    run.step(draw);
  });
  state.counters["pictures"] = tc::count<game::obj_short_52_item>();
}

void BM_Short52Frame(benchmark::State& state) { Short52(state, Frame::drawn); }
void BM_Short52LogicFrame(benchmark::State& state) { Short52(state, Frame::logic); }

}  // namespace

BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Short52Frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Short52LogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
