/*
 * Carries one run from parsed options to its exit code. The random generator is seeded, the input
 * script read, the platform built and attached to a world, the rooms added, and frames are then
 * stepped until the limit is reached or the platform stops running. The script is read before the
 * platform exists, so a bad one returns 2 without a window ever opening. Frames are paced against
 * a steady clock only when there is a window.
 */
#include "app/app.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "app/platform.h"
#include "app/room_table.h"
#include "platform/input/attach.h"
#include "platform/input/input.h"
#include "platform/input/script.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"
#include "platform/services/services.h"
#include "shell/voice.h"

namespace tc {
namespace {

// Headless runs with no frame limit stop this long after the script's last event.
constexpr uint64_t kHeadlessTail = 60;
constexpr uint64_t kHeadlessDefaultFrames = 600;

bool load_script(const Options& o, InputScript& out) {
  ScriptParse p = read_input_script(o.input_file);
  if (!p.ok()) {
    std::fprintf(stderr, "twelve-colours: %s\n", p.error.c_str());
    return false;
  }
  out = InputScript(std::move(p.events));
  // An explicit --frames bounds the run by itself, so the script's length matters only without it.
  if (!o.frames && out.last_frame() > kMaxUnlimitedScriptFrames) {
    std::fprintf(stderr,
                 "twelve-colours: input script '%s' has events up to frame %llu, past the %llu "
                 "frames a run may last without --frames; give --frames to run that long\n",
                 o.input_file.c_str(), static_cast<unsigned long long>(out.last_frame()),
                 static_cast<unsigned long long>(kMaxUnlimitedScriptFrames));
    return false;
  }
  return true;
}

}  // namespace

int run_app(const Options& o) {
  rng().seed(o.seed ? *o.seed
                    : static_cast<uint64_t>(
                          std::chrono::steady_clock::now().time_since_epoch().count()));
  InputScript script;
  bool have_script = !o.input_file.empty();
  if (have_script && !load_script(o, script)) return 2;

  // Declared before the world and so destroyed after it: the hooks that attach() puts into the
  // world point back at the platform.
  Platform platform(o);
  World w;
  platform.attach(w);
  attach_input(w, input(), have_script ? &script : nullptr);
  if (o.log_rooms) {
    w.add_phase_hook(Phase::RoomStart, [&w] {
      std::printf("room %s\n", w.current().name.c_str());
      std::fflush(stdout);
    });
  }
  if (o.log_voice) {
    game::set_voice_opened_listener([](const std::string& path) {
      std::printf("voice %s\n", path.c_str());
      std::fflush(stdout);
    });
  }
  set_up_game(w, o.os_type);
  w.start(first_room());
  consent().begin();

  // --frames wins over everything else. Headless, a script whose last event is on frame 200 stops
  // at 260; a window without --frames has no limit.
  uint64_t limit = UINT64_MAX;
  if (o.frames)
    limit = *o.frames;
  else if (o.headless)
    limit = have_script ? script.last_frame() + kHeadlessTail : kHeadlessDefaultFrames;
  const auto frame_time = std::chrono::microseconds(1000000 / kFrameRate);
  auto next = std::chrono::steady_clock::now();
  while (w.frame() < limit && platform.running()) {
    w.step_frame();
    if (platform.has_window() && w.frame() < limit) {
      // Stepping the deadline by a fixed amount, not from the current time, keeps one late wake-up
      // from delaying all later frames.
      next += frame_time;
      auto now = std::chrono::steady_clock::now();
      if (next < now - frame_time * 5) next = now;  // after a stall, do not race to catch up
      std::this_thread::sleep_until(next);
    }
  }
  return 0;
}

}  // namespace tc
