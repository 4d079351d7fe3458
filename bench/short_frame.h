#pragma once
// What the shorts' frame benchmarks share: a frame measured either drawn for real (rendered
// and presented into the headless GL frame at 576 x 1024, and waited for) or as its logic
// alone (no draw passes), on a GameRun the benchmark has set up in play. Drawn frames are
// timed on the wall clock, since the software rasteriser works on threads of its own.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/game_run.h"
#include "curriculum/short_rooms.h"

namespace tc::bench {

enum class Frame { drawn, logic };

// Measures frames of a set-up run; `each` (void(bool draw)) makes one, so a benchmark can
// press fingers or hold its game in play around the step. The room may not change while
// measured: a short that ended would be measuring something else.
template <class Each>
void measure_frames(benchmark::State& state, GameRun& run, Frame kind, Each each) {
  const bool draw = kind == Frame::drawn;
  if (draw && !run.draw_every_frame()) {
    state.SkipWithError("no GL context: the frames would not be drawn");
    return;
  }
  const int room = run.world.current_room();
  const uint64_t drawn_before = run.platform.renderer().frames_drawn();
  for (auto _ : state) each(draw);
  if (draw && state.iterations() > 0)
    state.counters["drawn"] = static_cast<double>(run.platform.renderer().frames_drawn() -
                                                  drawn_before) /
                              static_cast<double>(state.iterations());
  if (draw)
    if (auto* gl = dynamic_cast<GlRenderer*>(&run.platform.renderer()))
      state.counters["draw_calls"] = gl->last_frame_draw_calls();
  if (run.world.current_room() != room) state.SkipWithError("the room changed while measured");
}

inline void measure_frames(benchmark::State& state, GameRun& run, Frame kind) {
  measure_frames(state, run, kind, [&run](bool draw) { run.step(draw); });
}

// A run whose fingers come from the input state, entered into a room (none: the plain room it
// starts in) and played past the canvas's opening and the intro (`frames` long): the scene is in
// play.
inline void open_room(GameRun& run, int room, int frames = 60 * 12) {
  run.take_input();
  if (room < 0) {
    run.world.step_frame();
    return;
  }
  run.enter(room);
  for (int i = 1; i < frames; ++i) run.world.step_frame();
}

// The baselines a short's frame is read against, drawn in the same run: an empty room on the
// same platform, and the sheep and wolves (short 13), a built short with a full scene.
inline void BM_EmptyRoomFrame(benchmark::State& state) {
  TempSave save;
  GameRun run(save.path());
  open_room(run, -1);
  measure_frames(state, run, Frame::drawn);
}
inline void BM_SheepFrame(benchmark::State& state) {
  TempSave save;
  GameRun run(save.path());
  open_room(run, game::rm_short(13));
  measure_frames(state, run, Frame::drawn);
}

}  // namespace tc::bench
