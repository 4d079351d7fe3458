/*
 * Moves instances along straight-legged paths. Starting a path stores a private copy in room
 * coordinates in the current world's map, keyed by instance, with the position held as a fraction
 * of the total length. Each Motion step drops followers whose instance is gone, moves the rest,
 * removes those that stopped and only then calls on_path_end. The query and setter functions look
 * in the same map and do nothing, or return a zero or false, for an instance without a path.
 */
#include "platform/motion/path.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/motion/world_state.h"
#include "platform/runtime/log.h"

namespace tc {

namespace {

struct Leg {
  PathPoint a, b;
  double length;
};

std::vector<Leg> legs_of(const Path& p) {
  std::vector<Leg> legs;
  size_t n = p.points.size();
  if (n < 2) return legs;
  // A closed path has one leg more, and the modulo below takes it from the last point back to the
  // first.
  size_t count = p.closed ? n : n - 1;
  for (size_t i = 0; i < count; ++i) {
    const PathPoint& a = p.points[i];
    const PathPoint& b = p.points[(i + 1) % n];
    legs.push_back({a, b, std::hypot(b.x - a.x, b.y - a.y)});
  }
  return legs;
}

}  // namespace

double Path::length() const {
  double s = 0;
  for (const Leg& l : legs_of(*this)) s += l.length;
  return s;
}

PathPoint Path::at(double t) const {
  if (points.empty()) return {};
  std::vector<Leg> legs = legs_of(*this);
  double total = 0;
  for (const Leg& l : legs) total += l.length;
  if (legs.empty() || total <= 0) return points.front();
  double d = std::clamp(t, 0.0, 1.0) * total;
  for (const Leg& l : legs) {
    // With legs of 30 and 10, t = 0.875 gives d = 35, which is 5 into the second leg, so u = 0.5.
    // The last leg accepts whatever rounding leaves over, and a leg without length avoids the
    // division.
    if (d <= l.length || &l == &legs.back()) {
      double u = l.length > 0 ? std::clamp(d / l.length, 0.0, 1.0) : 0;
      return {l.a.x + (l.b.x - l.a.x) * u, l.a.y + (l.b.y - l.a.y) * u,
              l.a.speed + (l.b.speed - l.a.speed) * u};
    }
    d -= l.length;
  }
  return points.back();
}

namespace {

struct Follower {
  InstRef who;
  uint64_t serial = 0;
  Path path;  // already shifted to room coordinates
  double length = 0;
  double pos = 0;
  double speed = 0;
  PathEnd end = PathEnd::Stop;
  bool end_now = false;  // a path without length: ends at the next motion step
};

struct PathState {
  explicit PathState(World&) {}
  void install(World& w, std::shared_ptr<PathState> self) {
    w.add_phase_hook(Phase::Motion, [self] { self->step(); });
  }

  std::unordered_map<InstRef, Follower> followers;

  Follower* find(const Instance& i) {
    auto it = followers.find(i.self());
    return it == followers.end() ? nullptr : &it->second;
  }

  void step();
};

PathState& state() { return per_world<PathState>(world()); }

void place(Instance& i, const Follower& f) {
  PathPoint p = f.path.at(f.pos);
  i.x = p.x;
  i.y = p.y;
}

// Moves one follower; true when it arrived at an end this frame and should be told.
bool move(Instance& inst, Follower& f) {
  if (f.end_now) {
    f.end_now = false;
    return true;
  }
  if (f.speed == 0 || f.length <= 0) return false;
  double factor = f.path.at(f.pos).speed / 100.0;
  // The speed factor is read where the frame starts. Speed 4 at 50 per cent on a path 200 long
  // advances pos by 0.01.
  double step = f.speed * factor / f.length;
  f.pos += step;
  bool arrived = false;
  // Landing exactly on an end counts only while moving towards it, so a follower resting there
  // with a speed factor of zero does not arrive again every frame.
  if (f.pos > 1 || f.pos < 0 || (step > 0 && f.pos >= 1) || (step < 0 && f.pos <= 0)) {
    arrived = true;
    bool at_far_end = step > 0;
    double over = at_far_end ? f.pos - 1 : -f.pos;
    switch (f.end) {
      case PathEnd::Stop:
        f.pos = at_far_end ? 1 : 0;
        break;
      case PathEnd::Restart:
        // The overshoot is carried over: 1.03 becomes 0.03, and -0.03 becomes 0.97 when running
        // backwards. fmod covers a step longer than the whole path.
        f.pos = at_far_end ? std::fmod(over, 1.0) : 1 - std::fmod(over, 1.0);
        break;
      case PathEnd::Continue: {
        // Carry the whole path along by its start-to-end offset.
        PathPoint a = f.path.points.front(), b = f.path.points.back();
        double dx = (b.x - a.x) * (at_far_end ? 1 : -1), dy = (b.y - a.y) * (at_far_end ? 1 : -1);
        // Shifting all points alike leaves the leg lengths unchanged, so f.length still holds.
        for (PathPoint& p : f.path.points) {
          p.x += dx;
          p.y += dy;
        }
        f.pos = at_far_end ? std::fmod(over, 1.0) : 1 - std::fmod(over, 1.0);
        break;
      }
      case PathEnd::Reverse:
        f.speed = -f.speed;
        // An overshoot to 1.03 is folded back to 0.97, and the flipped speed carries it away from
        // the end.
        f.pos = at_far_end ? 1 - std::fmod(over, 1.0) : std::fmod(over, 1.0);
        break;
    }
  }
  place(inst, f);
  return arrived;
}

void PathState::step() {
  std::vector<Follower*> order;
  for (auto it = followers.begin(); it != followers.end();) {
    if (!it->second.who.get()) {
      it = followers.erase(it);
      continue;
    }
    order.push_back(&it->second);
    ++it;
  }
  // The map's order is unspecified, so sorting by serial makes the order of moves and notices
  // repeatable.
  std::sort(order.begin(), order.end(),
            [](const Follower* a, const Follower* b) { return a->serial < b->serial; });
  std::vector<InstRef> arrived;
  for (Follower* f : order) {
    Instance* i = f->who.get();
    if (i && move(*i, *f)) arrived.push_back(f->who);
  }
  // Notices after every path has moved, so a handler that starts or ends paths does not
  // disturb this frame's walk. A stopped path is over; the others go on.
  for (const InstRef& r : arrived) {
    // Stopped followers are erased before any handler runs, so a path started from on_path_end is
    // not removed by this loop.
    auto it = followers.find(r);
    if (it != followers.end() && it->second.end == PathEnd::Stop) followers.erase(it);
  }
  // The reference is resolved again for each notice, since an earlier handler may have destroyed
  // the instance.
  for (const InstRef& r : arrived)
    if (Instance* i = r.get()) i->on_path_end();
}

}  // namespace

void path_start(Instance& inst, const Path& path, double speed, PathEnd end, bool absolute) {
  PathState& s = state();
  Follower f;
  f.who = inst.self();
  f.serial = inst.serial();
  f.path = path;
  f.speed = speed;
  f.end = end;
  if (path.points.size() < 2)
    debug_log("path for " + std::string(inst.kind_name()) + " has " +
              std::to_string(path.points.size()) + " point(s); it ends at once");
  if (!path.points.empty() && !absolute) {
    // An instance at (100, 50) and a first point at (10, 10) shift every point by (90, 40).
    double dx = inst.x - path.points.front().x, dy = inst.y - path.points.front().y;
    for (PathPoint& p : f.path.points) {
      p.x += dx;
      p.y += dy;
    }
  }
  f.length = f.path.length();
  f.pos = speed < 0 ? 1 : 0;
  // Without length there is nothing to divide the speed by, so the end is set to Stop and the next
  // step sends the notice and removes the follower.
  if (f.length <= 0) {
    f.end_now = true;
    f.end = PathEnd::Stop;
    f.pos = 0;
  }
  if (!f.path.points.empty()) place(inst, f);
  // Replaces a path the instance was already on, without an end notice for the old one.
  s.followers[inst.self()] = std::move(f);
}

void path_end(Instance& inst) { state().followers.erase(inst.self()); }

bool path_active(const Instance& inst) { return state().find(inst) != nullptr; }

double path_position(const Instance& inst) {
  Follower* f = state().find(inst);
  return f ? f->pos : 0;
}

void set_path_position(Instance& inst, double t) {
  if (Follower* f = state().find(inst)) {
    // Moves the instance at once and sends no end notice itself, even when t is 0 or 1.
    f->pos = std::clamp(t, 0.0, 1.0);
    place(inst, *f);
  }
}

double path_speed(const Instance& inst) {
  Follower* f = state().find(inst);
  return f ? f->speed : 0;
}

void set_path_speed(Instance& inst, double speed) {
  // The sign sets the direction of travel; zero holds the instance still while its path stays
  // active.
  if (Follower* f = state().find(inst)) f->speed = speed;
}

}  // namespace tc
