// Cost of one frame's touch routing with many touchables in the room, and of a press that
// starts a button's dip.
#include <benchmark/benchmark.h>

#include "game/globals.h"
#include "platform/gfx/null_renderer.h"
#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"
#include "shell/buttons.h"
#include "shell/touch_pool.h"

namespace {

void BM_RouteFrame(benchmark::State& state) {
  tc::set_log_to_stderr(false);
  tc::NullRenderer r;
  tc::ScopedRenderer scoped(r);
  game::reset_globals();
  tc::World w;
  w.add_room(tc::Room{"rm_bench", 1, 575, 1024, {}});
  w.start(1);
  auto pool = tc::create<game::obj_mtPool>(0, 0, -1);
  const int pic = r.create_picture(tc::Image(64, 64), 1, 32, 32);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto t = tc::create<tc::Touchable>(20 + (i * 37) % 540, 20 + (i * 53) % 980, -(i % 7));
    t->sprite_index = pic;
  }
  game::TouchFrame f;
  int k = 0;
  for (auto _ : state) {
    // Three fingers: one pressing, one held, one lifting.
    for (int d = 0; d < 3; ++d) {
      f.pressed[d] = (k + d) % 3 == 0;
      f.released[d] = (k + d) % 3 == 2;
      f.x[d] = 100 + d * 150;
      f.y[d] = 300 + (k % 400);
    }
    pool->route(f);
    ++k;
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RouteFrame)->Arg(50)->Arg(500);

}  // namespace

BENCHMARK_MAIN();
