// One drawn frame of the coloured notes in play on the program's own platform (headless GL at
// 576 x 1024, loopback audio, a fresh save folder): the room and the piano's upper case, the
// notes flying up from the sheet clipped to the scene square, the piano's lower case clipped
// under the keys, the seven keys (one sinking and rising) and the gauge; beside it the same
// frame's logic alone (no draw passes). The baselines measured in the same run, drawn: one
// frame of an empty room on the same platform, and one frame of the sheep and wolves
// (short 13), a built short with a full scene.
#include <benchmark/benchmark.h>

#include "bench/game_run.h"
#include "bench/short_frame.h"
#include "curriculum/colour_table.h"
#include "game/globals.h"
#include "shorts/short_57/short_57.h"

namespace {

using tc::bench::BM_EmptyRoomFrame;
using tc::bench::BM_SheepFrame;
using tc::bench::Frame;
using tc::bench::GameRun;
using tc::bench::measure_frames;
using tc::bench::open_room;
using tc::bench::TempSave;

void Piano(benchmark::State& state, Frame kind) {
  TempSave save;
  GameRun run(save.path());
  open_room(run, game::rm_short(57));
  game::obj_short_57_contr* c = run.world.first<game::obj_short_57_contr>().get();
  if (!c) {
    state.SkipWithError("no piano");
    return;
  }
  // A finger taps the key of the target colour whenever every key is up, so the notes keep
  // flying; the count is held under five so the game stays in play.
  bool down = false;
  int frames = 0, flying = 0;
  measure_frames(state, run, kind, [&](bool draw) {
    if (down) {
      tc::input().queue_release(0, 0, 0);
      down = false;
    } else if (!c->any_tapped()) {
      for (auto& r : c->notes)
        if (game::obj_short_57_note* z = r.get();
            z && z->mt_enable == 1 && game::same_colour(z->color, game::global.short_color)) {
          tc::input().queue_press(0, z->x, z->y);
          down = true;
          break;
        }
    }
    if (c->cnt >= game::kPianoRightTaps - 1) c->cnt = 0;
    run.step(draw);
    ++frames;
    if (game::obj_short_57_piano* p = c->piano.get(); p && p->image_speed != 0) ++flying;
  });
  state.counters["notes_flying"] = frames ? static_cast<double>(flying) / frames : 0;
}

void BM_PianoFrame(benchmark::State& state) { Piano(state, Frame::drawn); }
void BM_PianoLogicFrame(benchmark::State& state) { Piano(state, Frame::logic); }

}  // namespace

BENCHMARK(BM_SheepFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PianoFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PianoLogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
