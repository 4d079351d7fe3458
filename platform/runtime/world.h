#pragma once
// The world: every live instance, the rooms, and the frame loop that drives them.
// One world is current at a time; handles and the free functions below use it.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/instance.h"

namespace tc {

using RoomId = int;  // a room's number
inline constexpr RoomId kNoRoom = -1;

struct Room {
  std::string name;
  RoomId number = kNoRoom;
  int width = 575;
  int height = 1024;
  // Runs when the room is entered, after the old room's instances are gone and before
  // room start reaches anyone.
  std::function<void()> creation_code;
};

// Points in the frame where lower layers (motion, skeletons, drawing) plug in.
enum class Phase {
  FrameStart,     // before anything: input sampling
  Motion,         // after the built-in speed/gravity motion (paths)
  Animation,      // after sprite frames advance (skeletons)
  DrawBegin,      // clear and set the room view
  GuiBegin,       // switch to display coordinates for the screen overlay
  PostDrawBegin,  // switch to window pixels
  Present,        // show the frame
  RoomStart,      // a room was entered: after its creation code, before room start events
  FrameEnd,       // after the room change and reclaiming
};

// What the drawing layer gives a world: the default draw of an instance and which picture
// ids animate as framed pictures. Called once per instance in the passes that need them.
class WorldDrawing {
 public:
  virtual ~WorldDrawing() = default;
  // Draws an instance's picture fields.
  virtual void draw_instance(Instance& i) = 0;
  // Number of frames in a picture; 0 for an id that is no framed picture, which then does
  // not animate.
  virtual int picture_frames(int picture) = 0;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- instances ----
  template <class T>
  Ref<T> create(double x, double y, int depth = 0) {
    T* p = new T();
    InstRef r = adopt(p, x, y, depth);
    return Ref<T>(r.slot(), r.generation());
  }
  // Creates by descriptor (kinds held in fields); null for abstract kinds.
  InstRef create(const KindInfo& kind, double x, double y, int depth = 0);
  // Destroy event, then cleanup; absent at once, reclaimed at frame end.
  void destroy(const InstRef& r);
  bool exists(const InstRef& r) const { return r.get() != nullptr; }
  // Live instances of the kind and its descendants.
  int count(const KindInfo& kind) const;
  // Visits live instances of the kind (and descendants) in creation order. Instances
  // created during the walk are not visited; destroyed ones are skipped.
  void for_each(const KindInfo& kind, const std::function<void(Instance&)>& fn) {
    for_each_of(kind, fn);
  }
  template <class T, class Fn>
  void for_each(Fn&& fn) {
    for_each_of(T::kind_info(), [&](Instance& i) { fn(static_cast<T&>(i)); });
  }
  // The earliest created live instance of the kind, or null.
  InstRef first(const KindInfo& kind) const;
  template <class T>
  Ref<T> first() const {
    return ref_cast<T>(first(T::kind_info()));
  }
  // User event n on one instance (nothing when absent) or on every instance of a kind.
  void event_user(const InstRef& r, int n);
  void event_user_all(const KindInfo& kind, int n);
  int instance_count() const;

  // ---- rooms ----
  void add_room(Room room);
  const Room* room(RoomId id) const;
  RoomId room_by_name(const std::string& name) const;
  RoomId current_room() const { return current_; }
  const Room& current() const;
  // Enters the first room now (creation code and room start; no room end).
  void start(RoomId id);
  // Asks for a change at the end of this frame; the last request wins. The same
  // room may be asked for: it is rebuilt.
  void goto_room(RoomId id);
  RoomId pending_room() const { return pending_; }

  // ---- the frame ----
  // Runs one whole frame; with draw false the draw passes are skipped.
  void step_frame(bool draw = true);
  uint64_t frame() const { return frame_; }

  // Thread-safe: a notice posted now is delivered at the start of the next frame.
  void post_async(AsyncMap notice);

  int add_phase_hook(Phase phase, std::function<void()> fn);
  void remove_phase_hook(int id);
  // The drawing layer (null for none: an instance without a draw of its own draws
  // nothing, and every picture has one frame).
  void set_drawing(std::unique_ptr<WorldDrawing> d);
  // The same from two functions, for tests that wire only part of it.
  void set_default_drawer(std::function<void(Instance&)> fn);
  void set_frame_counter(std::function<int(int)> fn);
  // Key edges of this frame; wired by the input layer.
  void set_key_source(std::function<void(std::vector<int>&, std::vector<int>&)> fn) {
    key_source_ = std::move(fn);
  }

  void draw_instance(Instance& i);
  Instance* resolve(uint32_t slot, uint32_t generation) const;

 private:
  struct Slot {
    std::unique_ptr<Instance> inst;
    uint32_t generation = 0;
  };

  InstRef adopt(Instance* p, double x, double y, int depth);
  void remove(Instance& i, bool run_destroy);
  void reclaim();
  void change_room();
  void enter_room(RoomId id);
  void run_hooks(Phase phase);
  // Delivers fn to every instance alive now, in creation order. Indexing, not iterators:
  // creation during the walk may grow order_.
  template <class Fn>
  void each_live(Fn&& fn) {
    const size_t n = order_.size();
    for (size_t k = 0; k < n; ++k) {
      Instance* i = order_[k];
      if (i->alive_) fn(*i);
    }
  }
  // each_live for an event the instance's kind may leave to the empty default: the kinds'
  // masks sit beside the creation order, so instances that do not handle it are not read.
  template <class Fn>
  void each_handling(uint16_t event, Fn&& fn) {
    const size_t n = order_.size();
    for (size_t k = 0; k < n; ++k) {
      if (!(events_[k] & event)) continue;
      Instance* i = order_[k];
      if (i->alive_) fn(*i);
    }
  }
  // The kinds sit beside the creation order too: a walk over one kind reads neither the
  // instances of others nor their virtual tables.
  template <class Fn>
  void for_each_of(const KindInfo& kind, Fn&& fn) {
    const size_t n = order_.size();
    for (size_t k = 0; k < n; ++k) {
      if (!kinds_[k]->is_a(kind)) continue;
      Instance* i = order_[k];
      if (i->alive_) fn(*i);
    }
  }
  // Visible live instances, highest depth first, ties in creation order.
  const std::vector<Instance*>& draw_order();
  void advance_alarms();
  void advance_motion();
  void advance_sprites();

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_slots_;
  std::vector<Instance*> order_;  // creation order; may hold dead entries until reclaim
  std::vector<uint16_t> events_;  // per entry of order_: the events its kind handles
  std::vector<const KindInfo*> kinds_;  // per entry of order_: its kind
  size_t removed_ = 0;            // dead entries of order_
  uint64_t next_serial_ = 1;
  uint64_t frame_ = 0;

  std::map<RoomId, Room> rooms_;
  RoomId current_ = kNoRoom;
  RoomId pending_ = kNoRoom;

  std::mutex async_mutex_;
  std::deque<AsyncMap> async_;

  struct Hook {
    int id;
    Phase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  int next_hook_ = 1;
  std::unique_ptr<WorldDrawing> drawing_;
  struct FunctionDrawing;
  FunctionDrawing* function_drawing_ = nullptr;  // drawing_ when made from functions
  std::vector<Instance*> draw_order_, draw_pass_;
  std::function<void(std::vector<int>&, std::vector<int>&)> key_source_;
  World* previous_current_ = nullptr;
};

// The current world (the one most recently constructed and still alive).
World& world();
bool has_world();

// Free functions over the current world, for game code.
template <class T>
Ref<T> create(double x, double y, int depth = 0) {
  return world().create<T>(x, y, depth);
}
inline void destroy(const InstRef& r) { world().destroy(r); }
inline bool exists(const InstRef& r) { return r.get() != nullptr; }
template <class T>
int count() {
  return world().count(T::kind_info());
}
template <class T, class Fn>
void for_each(Fn&& fn) {
  world().for_each<T>(std::forward<Fn>(fn));
}
template <class T>
bool exists() {
  return world().count(T::kind_info()) > 0;
}

}  // namespace tc
