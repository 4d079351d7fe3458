// Resident memory of a player's run, each figure measured in a process of its own (forked
// before anything of the platform starts), with what the run holds alive: pictures, surfaces,
// fonts, decoded sounds, playing voices and draw_text's pictures.
//   after the splash, beside the platform alone drawing a trivial room and the bare SDL2 +
//   GL peer program's peak;
//   over a 10-minute random-touch play, at minute 2 and minute 10.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/platform.h"
#include "app/room_table.h"
#include "bench/headless_run.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/audio/audio.h"
#include "platform/gfx/renderer.h"
#include "platform/input/attach.h"
#include "platform/input/input.h"
#include "platform/input/script.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"
#include "platform/services/services.h"

namespace {

using tc::bench::headless_options;
using tc::bench::in_own_process;
using tc::bench::resident_mb;
using tc::bench::TempSave;

constexpr size_t kHoldings = 7;

// The figures the run holds, after its resident memory.
std::vector<double> holdings() {
  return {resident_mb(),
          static_cast<double>(tc::renderer().picture_count()),
          static_cast<double>(tc::renderer().surface_count()),
          static_cast<double>(tc::renderer().font_count()),
          static_cast<double>(tc::audio().decoded_count()),
          static_cast<double>(tc::audio().voice_count()),
          static_cast<double>(tc::renderer().text_picture_count())};
}

void report(benchmark::State& state, const std::vector<double>& v, const std::string& prefix) {
  if (v.size() < kHoldings) {
    state.SkipWithError("the measuring process failed");
    return;
  }
  state.counters[prefix + "resident_MB"] = v[0];
  state.counters[prefix + "pictures"] = v[1];
  state.counters[prefix + "surfaces"] = v[2];
  state.counters[prefix + "fonts"] = v[3];
  state.counters[prefix + "sounds"] = v[4];
  state.counters[prefix + "voices"] = v[5];
  state.counters[prefix + "text_pictures"] = v[6];
}

// The program's run as app/app.cpp makes it, with a script of touches.
struct Run {
  Run(const std::filesystem::path& save, tc::InputScript* script)
      : platform(headless_options(save)) {
    tc::rng().seed(1);
    game::reset_globals();
    platform.attach(world);
    tc::attach_input(world, tc::input(), script);
    tc::set_up_game(world, 4);
    world.start(tc::first_room());
    tc::consent().begin();
  }
  tc::Platform platform;
  tc::World world;
};

void BM_ResidentAfterSplash(benchmark::State& state) {
  std::vector<double> v;
  for (auto _ : state) {
    v = in_own_process([] {
      tc::set_log_to_stderr(false);
      TempSave save;
      Run run(save.path(), nullptr);
      while (run.world.current_room() == game::rm_start) run.world.step_frame();
      run.world.step_frame();
      return holdings();
    });
  }
  report(state, v, "");
}

// The same platform through as many frames with one trivial drawing: what the renderer and
// audio hold whatever the game does.
struct PlainDrawer : tc::Instance {
  void on_draw() override {
    tc::renderer().fill_rect(0, 0, 575, 1024, 0xFFFFFF);
    tc::renderer().draw_sprite(tc::renderer().fallback_picture(), 0, 100, 100);
  }
};

void BM_ResidentPlatformAlone(benchmark::State& state) {
  std::vector<double> v;
  for (auto _ : state) {
    v = in_own_process([] {
      tc::set_log_to_stderr(false);
      TempSave save;
      tc::Platform p(headless_options(save.path()));
      tc::World world;
      p.attach(world);
      world.add_room(tc::Room{"rm_plain", 1, 575, 1024, [] { tc::create<PlainDrawer>(0, 0, 0); }});
      world.start(1);
      for (int i = 0; i < 161; ++i) world.step_frame();
      return holdings();
    });
  }
  report(state, v, "");
}

void BM_PeakPeerWindow(benchmark::State& state) {
  tc::bench::ProcessRun r;
  for (auto _ : state) r = tc::bench::run_program({TC_PEER_WINDOW}, {"SDL_VIDEODRIVER=offscreen"});
  state.counters["peak_MB"] = r.peak_mb;
}

// Over a 10-minute random play, at minute 2 and minute 10 (in whatever room the play is
// then), and on each visit to the menu, one second after entering it: the same room each
// time, so any difference there is memory the play kept.
void BM_ResidentRandomPlay(benchmark::State& state) {
  std::vector<double> v;
  for (auto _ : state) {
    v = in_own_process([] {
      tc::set_log_to_stderr(false);
      TempSave save;
      tc::ScriptParse p = tc::parse_input_script(tc::bench::random_touch_script(36000, 1));
      tc::InputScript script(std::move(p.events));
      Run run(save.path(), &script);
      std::vector<double> out, menu;
      int room = -1;
      uint64_t entered = 0;
      for (uint64_t f = 1; f <= 36000; ++f) {
        run.world.step_frame();
        if (run.world.current_room() != room) {
          room = run.world.current_room();
          entered = f;
        }
        if (f == 7200 || f == 36000) {
          std::vector<double> h = holdings();
          out.insert(out.end(), h.begin(), h.end());
        }
        if (room == game::rm_menu && f == entered + 60 && f >= 7200) {
          std::vector<double> h = holdings();
          menu.insert(menu.end(), h.begin(), h.end());
        }
      }
      out.insert(out.end(), menu.begin(), menu.end());
      return out;
    });
  }
  if (v.size() < 2 * kHoldings) {
    state.SkipWithError("the measuring process failed");
    return;
  }
  report(state, std::vector<double>(v.begin(), v.begin() + kHoldings), "min2_");
  report(state, std::vector<double>(v.begin() + kHoldings, v.begin() + 2 * kHoldings), "min10_");
  state.counters["growth_MB"] = v[kHoldings] - v[0];
  const size_t visits = (v.size() - 2 * kHoldings) / kHoldings;
  state.counters["menu_visits"] = static_cast<double>(visits);
  if (visits >= 2) {
    const auto first = v.begin() + 2 * kHoldings, last = v.end() - kHoldings;
    report(state, std::vector<double>(first, first + kHoldings), "menu_first_");
    report(state, std::vector<double>(last, v.end()), "menu_last_");
    state.counters["menu_growth_MB"] = *last - *first;
  }
}

}  // namespace

BENCHMARK(BM_ResidentAfterSplash)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ResidentPlatformAlone)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakPeerWindow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ResidentRandomPlay)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
