// Cost of one logic-only frame (no draw passes) with many busy instances.
#include <benchmark/benchmark.h>

#include "platform/runtime/world.h"

namespace {
using namespace tc;

class Busy : public Instance {
  TC_KIND(Busy, Instance)
 public:
  double acc = 0;
  void on_create() override { alarm[0] = 7; }
  void on_step() override { acc += x * 0.5; }
  // Setting the alarm again each time it fires keeps alarm work going for the whole run, not just
  // once per instance.
  void on_alarm(int) override { alarm[0] = 7; }
};

void BM_LogicFrame500(benchmark::State& state) {
  World w;
  w.add_room(Room{"rm_bench", 0, 575, 1024, {}});
  w.start(0);
  // Created before the timed loop, so their set-up is not measured; the third argument cycles
  // through 0 to 6.
  for (int i = 0; i < 500; ++i) w.create<Busy>(i, i, i % 7);
  for (auto _ : state) w.step_frame(false);
  state.SetLabel("500 instances, step + alarm each");
}
BENCHMARK(BM_LogicFrame500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
