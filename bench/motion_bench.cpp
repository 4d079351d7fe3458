// Per-frame costs of the motion layer at the sizes the game reaches: a room full of
// skeletons, a busy particle burst, touch tests over many instances, the menu's sheep.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/motion/collision.h"
#include "platform/motion/particles.h"
#include "platform/motion/physics.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"
#include "platform/skeleton/skeleton_instance.h"

namespace {
using namespace tc;

// An instance with no behaviour of its own, so that the timings show the motion layer and not game
// code. Its own kind lets the point test ask for puppets alone.
class Puppet : public Instance {
  TC_KIND(Puppet, Instance)
};

// A character-sized skeleton: a chain of bones, a slot and picture on each, and an
// animation keying every bone.
std::string puppet_text(int bones) {
  nlohmann::json j;
  // The root is written here because it has no parent; the loop adds the others, each hanging from
  // the bone before it.
  j["bones"] = nlohmann::json::array({{{"name", "b0"}}});
  j["attachments"] = nlohmann::json::array();
  j["slots"] = nlohmann::json::array();
  nlohmann::json keys = nlohmann::json::object();
  for (int i = 0; i < bones; ++i) {
    // For i = 3 this gives bone b3 under b2, attachment ab3 and slot slotb3.
    std::string n = "b" + std::to_string(i);
    if (i > 0)
      j["bones"].push_back({{"name", n}, {"parent", "b" + std::to_string(i - 1)}, {"x", 12}});
    j["attachments"].push_back(
        {{"name", "a" + n}, {"picture", "p.png"}, {"width", 20}, {"height", 14}});
    j["slots"].push_back({{"name", "slot" + n}, {"bone", n}, {"attachment", "a" + n}});
    // The last key repeats the first, so the animation ends in the pose it began with.
    keys[n] = {{{"frame", 0}, {"rotation", 0}, {"x", 12}},
               {{"frame", 30}, {"rotation", 15}, {"x", 14}},
               {{"frame", 60}, {"rotation", 0}, {"x", 12}}};
  }
  j["animations"] = {{{"name", "idle"},
                      {"duration", 60},
                      {"bones", keys},
                      {"events", {{{"frame", 30}, {"name", "step"}}}}}};
  return j.dump();
}

World& bench_world() {
  // Made once and deliberately not deleted, so no destructor runs at exit. The benchmarks share
  // it, and so each must destroy the instances it creates.
  static World* w = [] {
    set_log_to_stderr(false);
    auto* world = new World();
    world->add_room(Room{"rm_bench", 0, 575, 1024, {}});
    world->start(0);
    return world;
  }();
  return *w;
}

void BM_SkeletonRoomFrame(benchmark::State& state) {
  World& w = bench_world();
  // The picture lookup answers 1 for any name, so no image file is needed.
  SkeletonAsset a =
      parse_skeleton(puppet_text(20), "puppet", "", [](const std::string&) { return 1; });
  std::vector<Ref<Puppet>> made;
  for (int i = 0; i < state.range(0); ++i) {
    auto p = w.create<Puppet>(20.0 * i, 300);
    set_skeleton(*p, a).set_animation(0, "idle");
    made.push_back(p);
  }
  // Kept outside the loop: clear() leaves the capacity, so later rounds need not allocate again.
  std::vector<SkeletonPiece> pieces;
  for (auto _ : state) {
    w.step_frame(false);
    // What drawing and a bone read cost on top of the advance.
    for (auto& p : made) {
      pieces.clear();
      skeleton_of(*p)->pieces(placement_of(*p), pieces);
      // b19 is the last bone of the 20-bone chain, so the name must follow the count given to
      // puppet_text.
      benchmark::DoNotOptimize(skeleton_bone(*p, "b19").x);
    }
  }
  // Without this, the 8 skeletons of the first run would still be stepped during the run with 40.
  for (auto& p : made) w.destroy(p);
  w.step_frame(false);
  state.SetLabel(std::to_string(state.range(0)) + " skeletons of 20 bones: advance, pose, pieces");
}
BENCHMARK(BM_SkeletonRoomFrame)->Arg(8)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_SkeletonParse(benchmark::State& state) {
  // The text is built before the loop, so only the parsing is timed.
  std::string text = puppet_text(40);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        parse_skeleton(text, "puppet", "", [](const std::string&) { return 1; }));
  state.SetLabel("40 bones, 40 slots, one keyed animation");
}
BENCHMARK(BM_SkeletonParse)->Unit(benchmark::kMicrosecond);

void BM_ParticleUpdate(benchmark::State& state) {
  // Called for its set-up, which turns off logging to stderr; the world itself is not used here.
  bench_world();
  ParticleType smoke;
  smoke.shape = ParticleShape::Smoke;
  smoke.set_size(0.9, 1.9);
  smoke.alphas = {0.5, 0};
  smoke.set_speed(0.5, 1);
  smoke.set_direction(0, 360);
  smoke.set_orientation(0, 360);
  smoke.set_life(15, 30);
  ParticleSystem sys(false);
  for (auto _ : state) {
    // Tops the system up by a tenth whenever it falls below the target. With 1000, a count of 999
    // asks for 100 more, so the number stays near the target while old particles die. The bursts
    // are part of the measured time.
    if (sys.count() < state.range(0))
      sys.burst(100, 100, smoke, static_cast<int>(state.range(0)) / 10);
    sys.update();
  }
  state.SetLabel("about " + std::to_string(state.range(0)) + " live particles");
}
BENCHMARK(BM_ParticleUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PointTestOverKind(benchmark::State& state) {
  World& w = bench_world();
  std::vector<Ref<Puppet>> made;
  for (int i = 0; i < state.range(0); ++i) {
    // The remainders keep the positions inside the room: i = 150 gives (175, 26).
    auto p = w.create<Puppet>(i * 5 % 575, i * 7 % 1024);
    set_collision_box(*p, Box{-20, -20, 20, 20});
    made.push_back(p);
  }
  double x = 0;
  for (auto _ : state) {
    // Sweeps the row y = 512 in steps of 13, up to 585 and then back to 0. Few boxes reach that
    // row, such as i = 73 at (365, 511), so most probes find nothing.
    x = x > 575 ? 0 : x + 13;
    benchmark::DoNotOptimize(instance_at_point<Puppet>(x, 512));
  }
  for (auto& p : made) w.destroy(p);
  w.step_frame(false);
  state.SetLabel(std::to_string(state.range(0)) + " boxed instances");
}
BENCHMARK(BM_PointTestOverKind)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_MenuSheepStep(benchmark::State& state) {
  World& w = bench_world();
  PhysicsWorld pw(0, 0, false);
  // The border lies 300 beyond the room's sides and 500 beyond its top and bottom, so bodies can
  // drift out of view before they meet it.
  pw.add_chain({{-300, -500}, {875, -500}, {875, 1524}, {-300, 1524}}, true, 1);
  std::vector<Ref<Puppet>> made;
  for (int i = 0; i < 30; ++i) {
    // Six columns and five rows, the last at (500, 700). Spacings of 90 and 150 keep the 80 by 60
    // boxes apart at the start.
    auto p = w.create<Puppet>(50 + (i % 6) * 90, 100 + (i / 6) * 150);
    pw.add_body(*p, BodyShape::box(80, 60), {}, 1);
    // The remainders spread the velocities over -3..3 and -2..2, so neighbours move differently
    // and can collide.
    pw.set_velocity(*p, (i % 7) - 3, (i % 5) - 2);
    pw.set_angular_velocity(*p, 100);
    made.push_back(p);
  }
  for (auto _ : state) pw.step();
  for (auto& p : made) w.destroy(p);
  w.step_frame(false);
  state.SetLabel("30 bodies in a chain border, one frame");
}
BENCHMARK(BM_MenuSheepStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
