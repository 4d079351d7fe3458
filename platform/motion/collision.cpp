#include "platform/motion/collision.h"

#include <algorithm>
#include <unordered_map>

#include "platform/motion/world_state.h"

namespace tc {

namespace {

struct Providers {
  std::vector<std::pair<int, BoxProvider>> boxes;
  std::vector<std::pair<int, ShapeProvider>> shapes;
  int next = 1;
};

Providers& providers() {
  static Providers p;
  return p;
}

struct BoxState {
  explicit BoxState(World&) {}
  void install(World& w, std::shared_ptr<BoxState> self) {
    // Boxes of instances that are gone would only pile up.
    w.add_phase_hook(Phase::FrameEnd, [self] {
      std::erase_if(self->manual, [](const auto& kv) { return !kv.first.get(); });
    });
  }
  std::unordered_map<InstRef, Box> manual;
};

BoxState& boxes() { return per_world<BoxState>(world()); }

Placement placement_of(const Instance& i) {
  return Placement{i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle};
}

std::optional<bool> exact_test(const Instance& i, double cx, double cy, double r) {
  for (const auto& [id, p] : providers().shapes)
    if (std::optional<bool> v = p(i, cx, cy, r)) return v;
  return std::nullopt;
}

template <class Test>
std::vector<InstRef> matching(const KindInfo& kind, const Instance* skip, bool first_only,
                              Test test) {
  std::vector<InstRef> out;
  world().for_each(kind, [&](Instance& i) {
    if ((first_only && !out.empty()) || &i == skip) return;
    if (test(i)) out.push_back(i.self());
  });
  return out;
}

}  // namespace

int add_box_provider(BoxProvider p) {
  Providers& ps = providers();
  ps.boxes.emplace_back(ps.next, std::move(p));
  return ps.next++;
}

int add_shape_provider(ShapeProvider p) {
  Providers& ps = providers();
  ps.shapes.emplace_back(ps.next, std::move(p));
  return ps.next++;
}

void remove_provider(int id) {
  Providers& ps = providers();
  std::erase_if(ps.boxes, [id](const auto& e) { return e.first == id; });
  std::erase_if(ps.shapes, [id](const auto& e) { return e.first == id; });
}

void set_collision_box(Instance& inst, const Box& local) { boxes().manual[inst.self()] = local; }

void clear_collision_box(Instance& inst) { boxes().manual.erase(inst.self()); }

std::optional<Box> instance_box(const Instance& inst) {
  auto& m = boxes().manual;
  if (m.empty() && providers().boxes.empty()) return std::nullopt;
  auto it = m.find(inst.self());
  if (it != m.end()) return transform_box(placement_of(inst).affine(), it->second);
  for (const auto& [id, p] : providers().boxes)
    if (std::optional<Box> b = p(inst)) return b;
  return std::nullopt;
}

bool circle_meets_instance(const Instance& inst, double cx, double cy, double r, bool exact) {
  std::optional<Box> b = instance_box(inst);
  if (!b || !box_meets_circle(*b, cx, cy, r)) return false;
  // A box set by hand is the shape: nothing finer to ask.
  if (!exact || boxes().manual.count(inst.self())) return true;
  return exact_test(inst, cx, cy, r).value_or(true);
}

bool point_in_instance(const Instance& inst, double x, double y, bool exact) {
  return circle_meets_instance(inst, x, y, 0, exact);
}

bool instances_overlap(const Instance& a, const Instance& b) {
  std::optional<Box> ba = instance_box(a), bb = instance_box(b);
  return ba && bb && boxes_overlap(*ba, *bb);
}

InstRef instance_at_point(const KindInfo& kind, double x, double y, bool exact,
                          const Instance* skip) {
  auto v = matching(kind, skip, true, [&](Instance& i) { return point_in_instance(i, x, y, exact); });
  return v.empty() ? InstRef() : v.front();
}

std::vector<InstRef> instances_at_point(const KindInfo& kind, double x, double y, bool exact,
                                        const Instance* skip) {
  return matching(kind, skip, false, [&](Instance& i) { return point_in_instance(i, x, y, exact); });
}

InstRef instance_in_circle(const KindInfo& kind, double cx, double cy, double r, bool exact,
                           const Instance* skip) {
  auto v = matching(kind, skip, true,
                    [&](Instance& i) { return circle_meets_instance(i, cx, cy, r, exact); });
  return v.empty() ? InstRef() : v.front();
}

InstRef instance_in_box(const KindInfo& kind, const Box& box, const Instance* skip) {
  auto v = matching(kind, skip, true, [&](Instance& i) {
    std::optional<Box> b = instance_box(i);
    return b && boxes_overlap(*b, box);
  });
  return v.empty() ? InstRef() : v.front();
}

InstRef instance_overlapping(const Instance& inst, const KindInfo& kind) {
  std::optional<Box> mine = instance_box(inst);
  if (!mine) return InstRef();
  return instance_in_box(kind, *mine, &inst);
}

}  // namespace tc
