#pragma once
// A headless game for tests: a fresh world with input attached and a seeded
// generator; step frames, inject touches and keys, and read what happened.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/attach.h"
#include "platform/input/input.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"

namespace tc::test {

class TestGame {
 public:
  explicit TestGame(uint64_t seed = 1) {
    input().reset();
    rng().seed(seed);
    world_ = std::make_unique<World>();
    attach_input(*world_, input());
  }
  World& world() { return *world_; }

  void add_room(const std::string& name, RoomId number, std::function<void()> code = {},
                int width = 575, int height = 1024) {
    world_->add_room(Room{name, number, width, height, std::move(code)});
  }
  void start(RoomId id) { world_->start(id); }

  // Runs n whole frames (draw passes included: instances' draw events run).
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) world_->step_frame(draw_);
  }
  // Steps until pred holds (checked after each frame); fails the test past the limit.
  bool step_until(const std::function<bool()>& pred, int limit = 60 * 60) {
    for (int i = 0; i < limit; ++i) {
      if (pred()) return true;
      step();
    }
    if (pred()) return true;
    ADD_FAILURE() << "condition not reached within " << limit << " frames";
    return false;
  }
  void set_draw(bool on) { draw_ = on; }

  // Input takes effect at the start of the next step.
  void press(int device, double x, double y) { input().queue_press(device, x, y); }
  void move(int device, double x, double y) { input().queue_move(device, x, y); }
  void release(int device, double x, double y) { input().queue_release(device, x, y); }
  // Press then release over two frames.
  void tap(int device, double x, double y) {
    press(device, x, y);
    step();
    release(device, x, y);
    step();
  }
  void key_down(int code) { input().queue_key_down(code); }
  void key_up(int code) { input().queue_key_up(code); }

 private:
  std::unique_ptr<World> world_;
  bool draw_ = true;
};

}  // namespace tc::test
