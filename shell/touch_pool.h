#pragma once
// The touch pool: once a frame, at begin step, it reads touch devices 0-4 and hands at
// most one new press to the enabled touchable of lowest depth under it, follows held
// touches, serves global touchables, and routes the back key to one listener on a one-frame
// timer (armed in begin step, it rings in the same frame's alarm pass, before key events).
#include "kit/touchable.h"
#include "platform/input/input.h"
#include "platform/runtime/world.h"

namespace game {

// Depths at or above this never take the back key.
inline constexpr int kBackKeyDepthLimit = 99999;

// This frame's device edges and points, as one pass of routing sees them.
struct TouchFrame {
  bool pressed[tc::kTouchDevices] = {};
  bool released[tc::kTouchDevices] = {};
  double x[tc::kTouchDevices] = {};
  double y[tc::kTouchDevices] = {};
  static TouchFrame read(const tc::Input& in);
};

// The listener of lowest depth (below kBackKeyDepthLimit; ties to instance order), or none.
tc::InstRef lowest_back_listener();

// One-frame delayed back-key delivery, shared by every pool that routes the key.
// The owner arms a one-frame timer when press() returns true and calls fire() when it rings.
class BackKeyRouter {
 public:
  // A press this frame: remembers the lowest listener (or none) unless a delivery is
  // pending, in which case the press is dropped and false returned.
  bool press();
  // The remembered listener, if it still exists, hears the key; then it is forgotten.
  void fire();
  bool pending() const { return pending_; }
  tc::InstRef listener() const { return listener_; }

 private:
  tc::InstRef listener_;
  bool pending_ = false;
};

class obj_mtPool : public tc::Instance {
  TC_KIND(obj_mtPool, tc::Instance)

 public:
  int mt_freeze = 0;  // 1 stops all routing (the back key then reaches every handler at once)

  /// Makes itself persistent: one pool serves the whole run.
  void on_create() override;
  /// Routes this frame's touches and the back key.
  void on_begin_step() override;
  /// Alarm 0 delivers the pending back key.
  void on_alarm(int n) override;
  /// In a frame the pool did not route, the back key goes to every handler at once.
  void on_key_press(int key) override;

  // True while another pool has taken over (the pool then does nothing at all).
  static bool standing_down();
  // The one routing pass, for a frame's edges (public so tests can drive a frame).
  void route(const TouchFrame& f);

  BackKeyRouter back;

 private:
  bool routed_back_this_frame_ = false;
};

// Hands the back key, now, to every instance that mixes in the listener.
void back_key_to_all();

// A short that brings its own touch pool (short 1) registers the pool's kind here: while one
// exists this pool stands down, and whatever freezes the pools freezes it too. Null: none.
void set_own_pool_kind(const tc::KindInfo* kind);
const tc::KindInfo* own_pool_kind();

}  // namespace game
