/*
 * Turns raw device edges into calls on touchable instances, and the back key into one delayed
 * call. Each begin step takes a snapshot of the devices and passes it to `route`, which walks the
 * touchables once, serving held and released touches on the way and keeping the best candidate for
 * a new press until the walk is over. The back key goes through `BackKeyRouter`, which remembers a
 * listener on the press and calls it when alarm 0 rings. Another pool's presence or `mt_freeze`
 * stops both.
 */
#include "shell/touch_pool.h"

#include <climits>

#include "platform/runtime/kind.h"

namespace game {

TC_REGISTER_KIND(obj_mtPool);

TouchFrame TouchFrame::read(const tc::Input& in) {
  TouchFrame f;
  for (int d = 0; d < tc::kTouchDevices; ++d) {
    f.pressed[d] = in.pressed(d);
    f.released[d] = in.released(d);
    f.x[d] = in.x(d);
    f.y[d] = in.y(d);
  }
  return f;
}

tc::InstRef lowest_back_listener() {
  tc::InstRef best;
  int best_depth = kBackKeyDepthLimit;
  tc::world().for_each(tc::Instance::kind_info(), [&](tc::Instance& i) {
    tc::BackKeyListener* l = tc::as_back_key_listener(i);
    if (!l || !l->track_back_key) return;
    if (i.depth < best_depth) {
      best_depth = i.depth;
      best = i.self();
    }
  });
  return best;
}

bool BackKeyRouter::press() {
  if (pending_) return false;
  listener_ = lowest_back_listener();
  pending_ = true;
  return true;
}

void BackKeyRouter::fire() {
  // The state is cleared before the call, so a press made from inside the handler starts a new
  // delivery instead of being dropped.
  tc::InstRef l = listener_;
  listener_ = tc::InstRef();
  pending_ = false;
  if (tc::Instance* i = l.get())
    if (tc::BackKeyListener* bl = tc::as_back_key_listener(*i)) bl->on_back_key();
}

void back_key_to_all() {
  tc::world().for_each(tc::Instance::kind_info(), [](tc::Instance& i) {
    if (tc::BackKeyListener* l = tc::as_back_key_listener(i)) l->on_back_key();
  });
}

namespace {
const tc::KindInfo* g_own_pool_kind = nullptr;
}  // namespace

void set_own_pool_kind(const tc::KindInfo* kind) { g_own_pool_kind = kind; }
const tc::KindInfo* own_pool_kind() { return g_own_pool_kind; }

bool obj_mtPool::standing_down() {
  return g_own_pool_kind && tc::world().count(*g_own_pool_kind) > 0;
}

void obj_mtPool::on_create() { persistent = true; }

void obj_mtPool::on_begin_step() {
  routed_back_this_frame_ = false;
  if (standing_down()) return;
  if (mt_freeze == 1) return;
  if (tc::input().key_pressed(tc::kKeyBack)) {
    // Set even when `press` drops the key, otherwise `on_key_press` would hand the same press to
    // every listener.
    routed_back_this_frame_ = true;
    if (back.press()) alarm[0] = 1;
  }
  route(TouchFrame::read(tc::input()));
}

void obj_mtPool::on_alarm(int n) {
  if (n == 0) back.fire();
}

void obj_mtPool::on_key_press(int key) {
  // The platform's own delivery, for frames the pool left alone (frozen): everyone hears it.
  if (key != tc::kKeyBack || routed_back_this_frame_ || standing_down()) return;
  back_key_to_all();
}

void obj_mtPool::route(const TouchFrame& f) {
  // Held as a reference, because a handler run later in the walk may destroy the candidate; the
  // press is then given to no one.
  tc::Ref<tc::Touchable> best;
  int best_depth = INT_MAX;
  int best_dev = -1;
  tc::world().for_each<tc::Touchable>([&](tc::Touchable& t) {
    if (t.mt_enable == 0) {
      // A disabled touchable that still holds a device keeps its position up to date but gets no
      // press or release. The range test keeps an id such as -1 from indexing the arrays.
      if (const int d = t.mt_devId_p; d >= 0 && d < tc::kTouchDevices) {
        t.mt_mouse_x = f.x[d];
        t.mt_mouse_y = f.y[d];
        t.on_mt_disabled_while_held();
      }
      return;
    }
    if (t.mt_global == 1) {
      // Global touchables hear presses and releases anywhere, with no hit test. Any handler may
      // destroy the instance, hence the repeated `alive` tests.
      for (int d = 0; d < tc::kTouchDevices && t.alive(); ++d) {
        if (f.pressed[d]) {
          t.mt_globalDevId = d;
          t.mt_mouse_x = f.x[d];
          t.mt_mouse_y = f.y[d];
          t.on_mt_global_press();
        }
        if (!t.alive()) break;
        if (f.released[d]) {
          t.mt_mouse_x = f.x[d];
          t.mt_mouse_y = f.y[d];
          t.on_mt_global_release();
        }
        if (d == t.mt_globalDevId) {
          t.mt_mouse_x = f.x[d];
          t.mt_mouse_y = f.y[d];
        }
      }
    }
    for (int d = 0; d < tc::kTouchDevices && t.alive(); ++d) {
      // A device matters to this instance only when it presses now or holds it.
      if (!f.pressed[d] && t.mt_devId_p != d) continue;
      const bool hit = t.mt_hit(f.x[d], f.y[d]);
      if (t.mt_devId_p == d) {
        t.mt_mouse_xprev = t.mt_mouse_x;
        t.mt_mouse_yprev = t.mt_mouse_y;
        t.mt_mouse_x = f.x[d];
        t.mt_mouse_y = f.y[d];
        t.mt_over = hit ? 1 : 0;
      }
      // The comparison is strict, so on equal depths the first one visited keeps the press. If two
      // devices press at once, over depths 0 and -5, only the touchable at -5 is pressed.
      if (f.pressed[d] && hit && t.depth < best_depth) {
        best = tc::ref_cast<tc::Touchable>(t.self());
        best_depth = t.depth;
        best_dev = d;
      }
      if (f.released[d] && t.mt_devId_p == d) {
        // `on_mt_release` needs the finger still over the instance, while the global release
        // follows wherever it lifts. The device id is cleared last, so both handlers can still
        // read it.
        if (hit) t.on_mt_release();
        if (!t.alive()) break;
        t.on_mt_global_release();
        t.mt_over = 0;
        t.mt_devId_p = -1;
      }
    }
  });
  if (tc::Touchable* t = best.get()) {
    t->mt_devId_p = best_dev;
    t->mt_mouse_xprev = t->mt_mouse_x;
    t->mt_mouse_yprev = t->mt_mouse_y;
    t->mt_mouse_x = f.x[best_dev];
    t->mt_mouse_y = f.y[best_dev];
    t->mt_over = 1;
    t->on_mt_press();
  }
}

}  // namespace game
