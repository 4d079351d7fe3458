#pragma once
// The base of every object kind. Fields mirror what a game object carries; events are
// virtual members, listed in the order a frame delivers them.
#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime/kind.h"
#include "platform/runtime/ref.h"

namespace tc {

using AsyncMap = nlohmann::json;
inline constexpr int kAlarmCount = 12;
inline constexpr int kUserEventCount = 16;
// The picture id of "no picture".
inline constexpr int kNoPicture = -1;

class World;

class alignas(64) Instance {
  // The fields every frame pass reads share the first two cache lines, so that a pass over
  // many instances reads little memory: the world's own first, beside the vtable pointer.
  friend class World;
  bool alive_ = true;
  uint16_t events_ = kHandlesAll;  // what the passes deliver (see EventBit)
  InstRef self_;

 public:
  int sprite_index = kNoPicture;  // the picture the default draw shows
  // Timers in frames; -1 is off.
  std::array<int, kAlarmCount> alarm{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // Motion, applied after the step event: degrees counter-clockwise, y grows down.
  double speed = 0;
  double gravity = 0;
  // Position.
  double x = 0, y = 0;
  double xprevious = 0, yprevious = 0;  // position before this frame's motion
  double direction = 0;
  double gravity_direction = 270;

 private:
  uint64_t serial_ = 0;

 public:
  static const KindInfo& kind_info() {
    static const KindInfo k{"Instance", nullptr, nullptr};
    return k;
  }
  virtual const KindInfo& kind() const { return kind_info(); }

  Instance() = default;
  virtual ~Instance() = default;
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  double hspeed() const;
  double vspeed() const;
  void set_hspeed(double h);
  void set_vspeed(double v);

  // Placement.
  double xstart = 0, ystart = 0;  // where it was created
  int depth = 0;                  // lower draws on top and wins touches
  bool visible = true;
  bool persistent = false;  // survives room changes and hears every room start and end

  // Picture fields besides sprite_index (the default draw uses them).
  double image_index = 0;   // current frame (fractional while animating)
  double image_speed = 1;   // frames advanced per game frame
  double image_xscale = 1, image_yscale = 1;
  double image_angle = 0;   // degrees, counter-clockwise
  int image_blend = 0xFFFFFF;
  double image_alpha = 1;

  // This instance's own handle.
  InstRef self() const { return self_; }
  const char* kind_name() const { return kind().name; }
  bool is_a(const KindInfo& k) const { return kind().is_a(k); }
  // False from the moment it is destroyed or removed.
  bool alive() const { return alive_; }
  // Creation order: smaller was made earlier; breaks every tie.
  uint64_t serial() const { return serial_; }

  // Runs user event n (0-15) now.
  void event_user(int n);
  // Draws the picture fields (what a kind without its own draw shows).
  void draw_self();

  // ---- events, in frame order ----
  /// Runs inside create(), before it returns.
  virtual void on_create() {}
  /// Async notice from a platform service (frame start).
  virtual void on_async(const AsyncMap&) {}
  /// Begin step: before alarms.
  virtual void on_begin_step() {}
  /// Alarm n reached zero this frame.
  virtual void on_alarm(int) {}
  /// A key went down this frame (desktop keys and the back key, code 8).
  virtual void on_key_press(int) {}
  /// A key went up this frame.
  virtual void on_key_release(int) {}
  /// Step: the main per-frame update.
  virtual void on_step() {}
  /// The instance's path reached its end (after motion).
  virtual void on_path_end() {}
  /// A sprite animation wrapped (track -1, empty name) or a skeleton track ended a loop.
  virtual void on_animation_end(int /*track*/, const std::string& /*animation*/) {}
  /// A skeleton animation fired a named event.
  virtual void on_animation_event(int /*track*/, const std::string& /*event*/) {}
  /// End step: after motion and animation.
  virtual void on_end_step() {}
  /// Draw in room coordinates, highest depth first; the default draws the picture.
  virtual void on_draw() { draw_self(); }
  /// After every instance has drawn.
  virtual void on_draw_end() {}
  /// Screen overlay, in room-independent display coordinates.
  virtual void on_draw_gui() {}
  /// After the frame is composed, in window pixels.
  virtual void on_post_draw() {}
  /// User event n (0-15), sent by other objects.
  virtual void on_user(int) {}
  /// The room has just started (after its creation code).
  virtual void on_room_start() {}
  /// The room is about to end.
  virtual void on_room_end() {}
  /// Destroyed by the game (not at a room change); cleanup follows.
  virtual void on_destroy() {}
  /// At every removal, whether destroyed or removed with its room.
  virtual void on_cleanup() {}

};

// The skippable events T handles itself or through a parent kind: a handler not declared
// below Instance still has Instance's member-pointer type.
template <class T>
constexpr uint16_t handled_events() {
  uint16_t m = 0;
  auto mark = [&m](bool declared, uint16_t bit) {
    if (declared) m |= bit;
  };
  mark(!std::is_same_v<decltype(&T::on_async), void (Instance::*)(const AsyncMap&)>, kHandlesAsync);
  mark(!std::is_same_v<decltype(&T::on_begin_step), void (Instance::*)()>, kHandlesBeginStep);
  mark(!std::is_same_v<decltype(&T::on_key_press), void (Instance::*)(int)>, kHandlesKeyPress);
  mark(!std::is_same_v<decltype(&T::on_key_release), void (Instance::*)(int)>, kHandlesKeyRelease);
  mark(!std::is_same_v<decltype(&T::on_step), void (Instance::*)()>, kHandlesStep);
  mark(!std::is_same_v<decltype(&T::on_end_step), void (Instance::*)()>, kHandlesEndStep);
  mark(!std::is_same_v<decltype(&T::on_draw_end), void (Instance::*)()>, kHandlesDrawEnd);
  mark(!std::is_same_v<decltype(&T::on_draw_gui), void (Instance::*)()>, kHandlesDrawGui);
  mark(!std::is_same_v<decltype(&T::on_post_draw), void (Instance::*)()>, kHandlesPostDraw);
  return m;
}

template <class T>
Ref<T> ref_cast(const InstRef& r) {
  Instance* i = r.get();
  if (!i || !i->is_a(T::kind_info())) return Ref<T>();
  return Ref<T>(r.slot(), r.generation());
}

}  // namespace tc
