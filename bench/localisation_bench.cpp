// The cost of a language change as the player meets it: every text picture rendered again
// (text shaping and rasterising; the drawing backend is the headless one).
#include <benchmark/benchmark.h>

#include "game/globals.h"
#include "localisation/text_pictures.h"
#include "platform/gfx/null_renderer.h"
#include "platform/gfx/renderer.h"

namespace {

void BM_TextPictureRebuild(benchmark::State& state, const char* lang) {
  tc::NullRenderer r(576, 1024);
  tc::ScopedRenderer scoped(r);
  game::reset_globals();
  game::global.current_mod = lang;
  game::render_text_pictures();  // fonts opened once, as after start-up
  for (auto _ : state) game::render_text_pictures();
  state.counters["pictures"] = r.picture_count();
}

BENCHMARK_CAPTURE(BM_TextPictureRebuild, en, "en")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextPictureRebuild, ar, "ar")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextPictureRebuild, ja, "ja")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextPictureRebuild, de, "de")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
