#include "app/app.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/demo_rooms.h"
#include "platform/input/attach.h"
#include "platform/input/input.h"
#include "platform/input/script.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"

namespace tc {
namespace {

// Headless runs with no frame limit stop this long after the script's last event.
constexpr uint64_t kHeadlessTail = 60;
constexpr uint64_t kHeadlessDefaultFrames = 600;

bool load_script(const std::string& path, InputScript& out) {
  std::ifstream f(path);
  if (!f) {
    std::fprintf(stderr, "twelve-colours: cannot read input script '%s'\n", path.c_str());
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  ScriptParse p = parse_input_script(ss.str());
  if (!p.ok()) {
    std::fprintf(stderr, "twelve-colours: %s\n", p.error.c_str());
    return false;
  }
  out = InputScript(std::move(p.events));
  return true;
}

}  // namespace

int run_app(const Options& o) {
  rng().seed(o.seed ? *o.seed
                    : static_cast<uint64_t>(
                          std::chrono::steady_clock::now().time_since_epoch().count()));
  InputScript script;
  bool have_script = !o.input_file.empty();
  if (have_script && !load_script(o.input_file, script)) return 2;

  World w;
  attach_input(w, input(), have_script ? &script : nullptr);
  if (o.log_rooms) {
    w.add_phase_hook(Phase::RoomStart, [&w] {
      std::printf("room %s\n", w.current().name.c_str());
      std::fflush(stdout);
    });
  }
  add_demo_rooms(w);
  w.start(kDemoFirstRoom);

  uint64_t limit = UINT64_MAX;
  if (o.frames)
    limit = *o.frames;
  else if (o.headless)
    limit = have_script ? script.last_frame() + kHeadlessTail : kHeadlessDefaultFrames;
  const auto frame_time = std::chrono::microseconds(1000000 / kFrameRate);
  auto next = std::chrono::steady_clock::now();
  while (w.frame() < limit) {
    w.step_frame(!o.headless);
    if (!o.headless) {
      next += frame_time;
      std::this_thread::sleep_until(next);
    }
  }
  return 0;
}

}  // namespace tc
