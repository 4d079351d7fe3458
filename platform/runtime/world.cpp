/*
 * Runs the object world: it keeps instances in numbered slots, finds them through
 * generation-checked handles and drives them through each frame. step_frame delivers events and
 * hooks in a fixed order, then makes a pending room change, reclaims the dead and runs the
 * frame-end hooks. A removed instance is only marked dead; its memory stays until reclaim, so
 * pointers held by a running pass remain valid. order_, events_ and kinds_ are parallel lists in
 * creation order, sharing one index. Constructing a world makes it the current one, in which
 * handles resolve.
 */
#include "platform/runtime/world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <typeinfo>

#include "platform/runtime/log.h"
#include "platform/runtime/real.h"

namespace tc {
namespace {
World* g_current = nullptr;

// A function-local static, because TC_REGISTER_KIND fills the map during static initialisation,
// when a namespace-scope map in this file might not be built yet. std::less<> lets find_kind
// search by string_view without making a string.
std::map<std::string, const KindInfo*, std::less<>>& kind_registry() {
  static std::map<std::string, const KindInfo*, std::less<>> r;
  return r;
}

constexpr double kDegToRad = std::numbers::pi / 180.0;
}  // namespace

// Keeps the descriptor's address, so the descriptor must outlive the registry; a second kind of
// the same name replaces the first.
void register_kind(const KindInfo& kind) { kind_registry()[kind.name] = &kind; }

const KindInfo* find_kind(std::string_view name) {
  auto& r = kind_registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

Instance* resolve_instance(uint32_t slot, uint32_t generation) {
  return g_current ? g_current->resolve(slot, generation) : nullptr;
}

World& world() {
  if (!g_current) throw std::logic_error("no world is current");
  return *g_current;
}
bool has_world() { return g_current != nullptr; }

// ---- Instance helpers that need the world ----

double Instance::hspeed() const { return speed * std::cos(direction * kDegToRad); }
// Negated because y grows down: direction 90 at speed 2 gives -2, which is upwards.
double Instance::vspeed() const { return -speed * std::sin(direction * kDegToRad); }

static void set_velocity(Instance& i, double h, double v) {
  i.speed = std::hypot(h, v);
  // At speed 0 the old direction stays, so a stopped instance still faces the same way. atan2
  // gives -180 to 180, and negatives are moved up a turn: h = 0, v = 3 gives -90, stored as 270
  // (down).
  if (i.speed > 0) i.direction = std::atan2(-v, h) / kDegToRad;
  if (i.direction < 0) i.direction += 360;
}
void Instance::set_hspeed(double h) { set_velocity(*this, h, vspeed()); }
void Instance::set_vspeed(double v) { set_velocity(*this, hspeed(), v); }

void Instance::event_user(int n) {
  // A dead instance or a number outside 0-15 is ignored without a log line.
  if (!alive_ || n < 0 || n >= kUserEventCount) return;
  on_user(n);
}

void Instance::draw_self() {
  if (has_world()) world().draw_instance(*this);
}

// ---- World ----

struct World::FunctionDrawing final : WorldDrawing {
  std::function<void(Instance&)> drawer;
  std::function<int(int)> frames;
  void draw_instance(Instance& i) override {
    if (drawer) drawer(i);
  }
  // With no counter set, a picture counts as a single frame.
  int picture_frames(int picture) override { return frames ? frames(picture) : 1; }
};

void World::set_drawing(std::unique_ptr<WorldDrawing> d) {
  drawing_ = std::move(d);
  // The old FunctionDrawing, if there was one, has just been freed with drawing_, so this pointer
  // to it must go too.
  function_drawing_ = nullptr;
}

void World::set_default_drawer(std::function<void(Instance&)> fn) {
  // Shares one FunctionDrawing with set_frame_counter, so setting either function keeps the other.
  // A drawing given through set_drawing is replaced here.
  if (!function_drawing_) {
    auto f = std::make_unique<FunctionDrawing>();
    function_drawing_ = f.get();
    drawing_ = std::move(f);
  }
  function_drawing_->drawer = std::move(fn);
}

void World::set_frame_counter(std::function<int(int)> fn) {
  if (!function_drawing_) {
    auto f = std::make_unique<FunctionDrawing>();
    function_drawing_ = f.get();
    drawing_ = std::move(f);
  }
  function_drawing_->frames = std::move(fn);
}

World::World() {
  // Worlds nest: the destructor puts this one back, so they must be destroyed in reverse order of
  // creation.
  previous_current_ = g_current;
  g_current = this;
  slots_.emplace_back();  // slot 0 is never used, so a zero handle is always null
}

World::~World() {
  // Instances still here at shutdown get their cleanup, as at any removal.
  for (Instance* i : order_)
    if (i->alive_) {
      // Marked dead first, so handles to it already read as absent in its cleanup. This world
      // stays current until the loop is over, so cleanup handlers can still reach it.
      i->alive_ = false;
      i->on_cleanup();
    }
  g_current = previous_current_;
}

Instance* World::resolve(uint32_t slot, uint32_t generation) const {
  if (slot == 0 || slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[slot];
  if (s.generation != generation || !s.inst || !s.inst->alive_) return nullptr;
  return s.inst.get();
}

// Takes ownership of p and fills in its place, handle and list entries before on_create, so that
// handler sees a complete instance. If on_create destroys the instance, the returned handle
// already reads as absent.
InstRef World::adopt(Instance* p, double x, double y, int depth) {
  uint32_t slot;
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[slot];
  // A new generation for each use of the slot: if slot 3 was last used as generation 1, the new
  // handle is (3, 2) and the old (3, 1) no longer matches. On overflow 0 is skipped, as it marks a
  // null handle.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  s.inst.reset(p);
  p->x = p->xstart = p->xprevious = x;
  p->y = p->ystart = p->yprevious = y;
  p->depth = depth;
  p->serial_ = next_serial_++;
  p->self_ = InstRef(slot, s.generation);
  // A class below its kind's (one without a descriptor of its own) may handle anything.
  const KindInfo& k = p->kind();
  p->events_ = k.type && typeid(*p) == *k.type ? k.events : kHandlesAll;
  order_.push_back(p);
  events_.push_back(p->events_);
  kinds_.push_back(&k);
  InstRef r = p->self_;
  p->on_create();
  return r;
}

InstRef World::create(const KindInfo& kind, double x, double y, int depth) {
  if (!kind.make) {
    debug_log(std::string("cannot create instance of abstract kind ") + kind.name);
    return InstRef();
  }
  return adopt(kind.make(), x, y, depth);
}

void World::remove(Instance& i, bool run_destroy) {
  if (!i.alive_) return;
  // Cleared before the handlers run, so a handler that destroys this instance again does nothing.
  i.alive_ = false;
  ++removed_;
  if (run_destroy) i.on_destroy();
  i.on_cleanup();
}

void World::destroy(const InstRef& r) {
  if (Instance* i = r.get()) remove(*i, true);
}

int World::count(const KindInfo& kind) const {
  int n = 0;
  for (size_t k = 0; k < order_.size(); ++k)
    if (kinds_[k]->is_a(kind) && order_[k]->alive_) ++n;
  return n;
}

int World::instance_count() const {
  int n = 0;
  for (const Instance* i : order_)
    if (i->alive_) ++n;
  return n;
}

// Gives the oldest live instance of the kind or its descendants, since order_ keeps creation
// order.
InstRef World::first(const KindInfo& kind) const {
  for (size_t k = 0; k < order_.size(); ++k)
    if (kinds_[k]->is_a(kind) && order_[k]->alive_) return order_[k]->self_;
  return InstRef();
}

void World::event_user(const InstRef& r, int n) {
  if (Instance* i = r.get()) i->event_user(n);
}

void World::event_user_all(const KindInfo& kind, int n) {
  for_each_of(kind, [n](Instance& i) { i.event_user(n); });
}

// ---- rooms ----

void World::add_room(Room room) {
  if (room.number < 0) throw std::invalid_argument("room number must be >= 0: " + room.name);
  // Checked here because emplace would silently keep the earlier room.
  if (rooms_.count(room.number))
    throw std::invalid_argument("room number used twice: " + std::to_string(room.number));
  rooms_.emplace(room.number, std::move(room));
}

const Room* World::room(RoomId id) const {
  auto it = rooms_.find(id);
  return it == rooms_.end() ? nullptr : &it->second;
}

RoomId World::room_by_name(const std::string& name) const {
  for (const auto& [id, r] : rooms_)
    if (r.name == name) return id;
  return kNoRoom;
}

const Room& World::current() const {
  const Room* r = room(current_);
  if (!r) throw std::logic_error("no current room");
  return *r;
}

// Enters the room at once, without ending a current room or removing instances; goto_room waits
// for the end of the frame.
void World::start(RoomId id) {
  if (!room(id)) throw std::invalid_argument("unknown room " + std::to_string(id));
  enter_room(id);
}

void World::goto_room(RoomId id) {
  if (!room(id)) {
    debug_log("room change to unknown room " + std::to_string(id) + " ignored");
    return;
  }
  // The last valid request in a frame wins; an unknown room leaves an earlier request standing.
  pending_ = id;
}

void World::enter_room(RoomId id) {
  // Set before the creation code, so current() there is already the new room. Instances the code
  // creates hear on_room_start too.
  current_ = id;
  const Room& r = *room(id);
  if (r.creation_code) r.creation_code();
  run_hooks(Phase::RoomStart);
  each_live([](Instance& i) { i.on_room_start(); });
}

void World::change_room() {
  if (pending_ == kNoRoom) return;
  RoomId next = pending_;
  // Cleared before any handler runs, so a goto_room made while rooms change is kept for the next
  // frame.
  pending_ = kNoRoom;
  // A pass of its own: every instance hears the end of the room while the others are still there.
  each_live([](Instance& i) { i.on_room_end(); });
  each_live([this](Instance& i) {
    if (!i.persistent) remove(i, false);
  });
  reclaim();
  enter_room(next);
}

// ---- frame ----

void World::post_async(AsyncMap notice) {
  std::lock_guard lock(async_mutex_);
  async_.push_back(std::move(notice));
}

int World::add_phase_hook(Phase phase, std::function<void()> fn) {
  int id = next_hook_++;
  // Hooks of one phase run in the order they were added.
  hooks_.push_back({id, phase, std::move(fn)});
  return id;
}

void World::remove_phase_hook(int id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void World::run_hooks(Phase phase) {
  for (size_t k = 0; k < hooks_.size(); ++k)
    if (hooks_[k].phase == phase) hooks_[k].fn();
}

void World::draw_instance(Instance& i) {
  if (drawing_ && i.sprite_index != kNoPicture) drawing_->draw_instance(i);
}

void World::advance_alarms() {
  // Four alarms a vector: the count-down of a whole instance is three vector steps.
  using Lanes = int __attribute__((vector_size(16)));
  static_assert(kAlarmCount % 4 == 0);
  constexpr int kVectors = kAlarmCount / 4;
  each_live([](Instance& i) {
    // Count every alarm down first, so one armed by another's handler in this pass is not
    // also counted in it: set to n, an alarm fires n frames later whoever sets it. One
    // reaching zero is off (-1) before the handler, which may re-arm it.
    Lanes was[kVectors];
    // Copied rather than cast, as an int array need not have the 16-byte alignment of a vector.
    std::memcpy(was, i.alarm.data(), sizeof was);
    Lanes due{}, now[kVectors];
    for (int v = 0; v < kVectors; ++v) {
      // Comparisons give -1 where true: a running alarm loses one, one at 1 loses two.
      const Lanes ends = was[v] == 1;
      // An alarm at 5 becomes 5 - 1 = 4, one at 1 becomes 1 - 1 - 1 = -1, and 0 or -1 stays as it
      // is, so an alarm set to 0 does not fire.
      now[v] = was[v] + (was[v] > 0) + ends;
      due |= ends;
    }
    std::memcpy(i.alarm.data(), now, sizeof now);
    if (!(due[0] | due[1] | due[2] | due[3])) return;
    // The values from before the count-down, where a 1 marks an alarm that came due. The loop
    // stops as soon as a handler destroys the instance.
    int fired[kAlarmCount];
    std::memcpy(fired, was, sizeof fired);
    for (int a = 0; a < kAlarmCount && i.alive_; ++a) {
      // An earlier handler of this pass that armed this alarm again has the last word.
      if (fired[a] == 1 && i.alarm[a] == -1) i.on_alarm(a);
    }
  });
}

void World::advance_motion() {
  each_live([](Instance& i) {
    // Saved before gravity, speed and the Motion hooks, so it holds the position before them all.
    i.xprevious = i.x;
    i.yprevious = i.y;
    if (i.gravity != 0) {
      // Both parts are worked out before set_velocity changes speed and direction. From rest,
      // gravity 0.5 at 270 gives v = 0 + 0.5, so y already grows by 0.5 this frame and by 1 the
      // next.
      double h = i.hspeed() + i.gravity * std::cos(i.gravity_direction * kDegToRad);
      double v = i.vspeed() - i.gravity * std::sin(i.gravity_direction * kDegToRad);
      set_velocity(i, h, v);
    }
    if (i.speed != 0) {
      i.x += i.hspeed();
      i.y += i.vspeed();
    }
  });
}

void World::advance_sprites() {
  each_live([this](Instance& i) {
    if (i.sprite_index == kNoPicture || i.image_speed == 0) return;
    // A count of 0 means the id is not a framed picture (a skeleton animates itself).
    int frames = drawing_ ? drawing_->picture_frames(i.sprite_index) : 1;
    if (frames <= 0) return;
    // A one-frame picture at speed 1 goes from 0 to 1 and wraps, so on_animation_end comes every
    // frame.
    i.image_index += i.image_speed;
    bool wrapped = false;
    if (i.image_index >= frames - kEpsilon) {
      i.image_index = std::fmod(i.image_index, frames);
      wrapped = true;
    } else if (i.image_index < 0) {
      // Playing backwards, fmod keeps the minus sign: with 4 frames, -0.5 becomes -0.5 + 4 = 3.5.
      i.image_index = std::fmod(i.image_index, frames) + frames;
      wrapped = true;
    }
    if (wrapped) i.on_animation_end(-1, "");
  });
}

// The result is a reused buffer that the next call overwrites.
const std::vector<Instance*>& World::draw_order() {
  std::vector<Instance*>& v = draw_order_;
  v.clear();
  for (Instance* i : order_)
    if (i->alive_ && i->visible) v.push_back(i);
  // Highest depth first; equal depths keep creation order, so later ones draw on top.
  auto deeper = [](const Instance* a, const Instance* b) { return a->depth > b->depth; };
  // Depths seldom change between frames, so the cheap check usually saves the sort.
  if (!std::is_sorted(v.begin(), v.end(), deeper)) std::stable_sort(v.begin(), v.end(), deeper);
  return v;
}

void World::step_frame(bool draw) {
  ++frame_;
  run_hooks(Phase::FrameStart);

  std::deque<AsyncMap> notices;
  {
    std::lock_guard lock(async_mutex_);
    // Taken out under the lock and delivered after it is released, so a handler may post again;
    // that notice waits for the next frame.
    notices.swap(async_);
  }
  for (const AsyncMap& n : notices)
    each_handling(kHandlesAsync, [&n](Instance& i) { i.on_async(n); });

  each_handling(kHandlesBeginStep, [](Instance& i) { i.on_begin_step(); });
  advance_alarms();

  if (key_source_) {
    std::vector<int> down, up;
    key_source_(down, up);
    // Presses go out before releases, so a key tapped within one frame is seen going down first.
    for (int k : down)
      each_handling(kHandlesKeyPress, [k](Instance& i) { i.on_key_press(k); });
    for (int k : up)
      each_handling(kHandlesKeyRelease, [k](Instance& i) { i.on_key_release(k); });
  }

  each_handling(kHandlesStep, [](Instance& i) { i.on_step(); });
  advance_motion();
  run_hooks(Phase::Motion);
  advance_sprites();
  run_hooks(Phase::Animation);
  each_handling(kHandlesEndStep, [](Instance& i) { i.on_end_step(); });

  if (draw) {
    run_hooks(Phase::DrawBegin);
    // A copy: a draw event may create or re-order instances.
    std::vector<Instance*>& v = draw_pass_;
    v = draw_order();
    for (Instance* i : v)
      if (i->alive_) i->on_draw();
    for (Instance* i : v)
      if (i->alive_ && (i->events_ & kHandlesDrawEnd)) i->on_draw_end();
    run_hooks(Phase::GuiBegin);
    // Read again, so instances created or re-ordered while drawing take their right place in the
    // overlay. The post-draw pass keeps this list.
    v = draw_order();
    for (Instance* i : v)
      if (i->alive_ && (i->events_ & kHandlesDrawGui)) i->on_draw_gui();
    run_hooks(Phase::PostDrawBegin);
    for (Instance* i : v)
      if (i->alive_ && (i->events_ & kHandlesPostDraw)) i->on_post_draw();
    run_hooks(Phase::Present);
  }

  change_room();
  // Frees what died this frame when no room changed, and whatever was removed while the new room
  // started.
  reclaim();
  run_hooks(Phase::FrameEnd);
}

void World::reclaim() {
  if (removed_ == 0) return;
  removed_ = 0;
  // A partition, not remove_if, because the dead pointers behind the split are still needed to
  // free their slots. Being stable, it keeps the living in creation order.
  auto dead = std::stable_partition(order_.begin(), order_.end(),
                                    [](const Instance* i) { return i->alive_; });
  for (auto it = dead; it != order_.end(); ++it) {
    uint32_t slot = (*it)->self_.slot();
    // The slot keeps its generation, so old handles to it stay absent after reuse.
    slots_[slot].inst.reset();
    free_slots_.push_back(slot);
  }
  order_.erase(dead, order_.end());
  events_.resize(order_.size());
  kinds_.resize(order_.size());
  // Rebuilt from order_, so that index k means the same instance in all three lists again.
  for (size_t k = 0; k < order_.size(); ++k) {
    events_[k] = order_[k]->events_;
    kinds_[k] = &order_[k]->kind();
  }
}

}  // namespace tc
