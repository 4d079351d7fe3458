#pragma once
// The touchable base: an instance that takes touches from the game's touch pool (which
// reads the devices once a frame and hands each new press to one instance only), and
// the back-key listener mixin the pool routes the back key to.
#include <cstdint>

#include "platform/runtime/instance.h"
#include "platform/runtime/kind.h"

namespace tc {

// A rectangle in room units; edges inclusive.
struct HitRect {
  double left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left || bottom < top; }
  bool contains(double px, double py) const {
    return px >= left && px <= right && py >= top && py <= bottom;
  }
};

// Mixed into any kind that may take the back key. Back-key reactions live in
// on_back_key only (never in on_key_press of the back key): the pool decides who hears it.
class BackKeyListener {
 public:
  virtual ~BackKeyListener() = default;
  // True while the instance listens; only the listener of lowest depth is chosen.
  bool track_back_key = false;
  /// The back key reached this instance (one frame after the press, or at once in a
  /// frame where the pool is frozen).
  virtual void on_back_key() {}
};

// The listener side of an instance, or null when its kind does not mix it in.
inline BackKeyListener* as_back_key_listener(Instance& i) {
  return dynamic_cast<BackKeyListener*>(&i);
}

// The touch box of `picture` carried through the instance's position, scale and angle;
// empty for an absent picture.
HitRect picture_hit_rect(int picture, const Instance& at);

class Touchable : public Instance {
  TC_KIND(Touchable, Instance)

 public:
  int mt_enable = 1;         // 0 takes the instance out of all delivery
  int mt_global = 0;         // 1: hears every press and release of every device
  int mt_devId_p = -1;       // the device that pressed it and is still down
  int mt_globalDevId = -1;   // device of the last global press it heard
  double mt_mouse_x = 0, mt_mouse_y = 0;          // the touch point
  double mt_mouse_xprev = 0, mt_mouse_yprev = 0;  // the touch point before its last update
  int mt_over = 0;           // the held device is over the instance
  int mt_prec = 0;           // exact-shape hit tests; shapes are their touch boxes here
  // Picture whose touch box is the hit area; the drawn picture when none.
  int mask_index = kNoPicture;

  // ---- delivered by the pool, in the order they can happen in one frame ----
  /// Every press of any device this frame (global instances only).
  virtual void on_mt_global_press() {}
  /// The held device went up while over the instance.
  virtual void on_mt_release() {}
  /// Every release of any device (global instances), and the release of the held device
  /// wherever it ends.
  virtual void on_mt_global_release() {}
  /// The instance won this frame's new press.
  virtual void on_mt_press() {}
  /// The instance was taken out of delivery (mt_enable 0) while a device held it; the pool
  /// hears no more of that device for it. `mt_devId_p` still names the device and the touch
  /// point is its latest. The base keeps the hold, as it always has.
  virtual void on_mt_disabled_while_held() {}

  // The hit area in room units: the touch box of the mask (or drawn) picture carried
  // through position, scale and angle. Empty without a picture. Kept until the instance
  // moves, turns, scales or changes picture, or a picture's box changes.
  virtual HitRect mt_bbox() const;
  // Does the point lie on the instance?
  virtual bool mt_hit(double px, double py) const { return mt_bbox().contains(px, py); }

 private:
  struct BoxKey {
    double x, y, xscale, yscale, angle;
    int picture;
    uint64_t pictures;  // the renderer's picture_changes()
    bool operator==(const BoxKey&) const = default;
  };
  mutable BoxKey box_key_{};
  mutable HitRect box_;
  mutable bool box_kept_ = false;
};

}  // namespace tc
