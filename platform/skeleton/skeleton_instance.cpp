#include "platform/skeleton/skeleton_instance.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/motion/collision.h"
#include "platform/motion/world_state.h"

namespace tc {

namespace {

// A skeleton given by set_skeleton is pinned; one taken from sprite_index follows it.
constexpr int kPinned = kNoPicture - 1;

struct Entry {
  InstRef who;
  uint64_t serial = 0;
  int sprite = kPinned;
  std::unique_ptr<Skeleton> skeleton;
};

SkeletonResolver& resolver() {
  static SkeletonResolver r;
  return r;
}

struct SkeletonState {
  explicit SkeletonState(World&) {}
  void install(World& w, std::shared_ptr<SkeletonState> self) {
    w.add_phase_hook(Phase::Animation, [self] { self->advance(); });
    w.add_phase_hook(Phase::FrameEnd, [self] {
      std::erase_if(self->entries, [](const auto& kv) { return !kv.second.who.get(); });
    });
  }
  void advance();

  std::unordered_map<InstRef, Entry> entries;
};

SkeletonState& state() { return per_world<SkeletonState>(world()); }

void SkeletonState::advance() {
  // Re-skinning below may add or drop entries: walk handles, not the map.
  std::vector<std::pair<uint64_t, InstRef>> order;
  order.reserve(entries.size());
  for (auto& [ref, e] : entries)
    if (ref.get()) order.emplace_back(e.serial, ref);
  std::sort(order.begin(), order.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // Handlers may create, destroy or re-skin instances: collect first, then deliver,
  // each instance's notices only while it is alive.
  std::vector<std::pair<InstRef, std::vector<SkeletonNotice>>> notices;
  for (auto& [serial, ref] : order) {
    Instance* i = ref.get();
    if (!i) continue;
    Skeleton* s = skeleton_of(*i);
    if (!s) continue;
    std::vector<SkeletonNotice> out;
    s->advance(i->image_speed, out);
    if (!out.empty()) notices.emplace_back(ref, std::move(out));
  }
  for (auto& [ref, list] : notices) {
    for (const SkeletonNotice& n : list) {
      Instance* i = ref.get();
      if (!i) break;
      if (n.kind == SkeletonNotice::Event)
        i->on_animation_event(n.track, n.name);
      else
        i->on_animation_end(n.track, n.name);
    }
  }
}

void ensure_providers() {
  static bool done = false;
  if (done) return;
  done = true;
  add_box_provider([](const Instance& i) -> std::optional<Box> {
    Skeleton* s = skeleton_of(i);
    if (!s) return std::nullopt;
    std::optional<Box> b = s->bounds(placement_of(i));
    // A skeleton with nothing shown covers no area, rather than deferring to others.
    return b ? b : std::optional<Box>(Box{i.x, i.y, i.x, i.y});
  });
  add_shape_provider([](const Instance& i, double cx, double cy, double r) -> std::optional<bool> {
    Skeleton* s = skeleton_of(i);
    if (!s) return std::nullopt;
    std::vector<SkeletonPiece> pieces;
    s->pieces(placement_of(i), pieces);
    for (const SkeletonPiece& p : pieces) {
      // Inside the picture's quad, or within r of it: tested in the quad's own frame.
      const Point& o = p.corners[0];
      double ux = p.corners[1].x - o.x, uy = p.corners[1].y - o.y;
      double vx = p.corners[3].x - o.x, vy = p.corners[3].y - o.y;
      double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
      if (lu <= 0 || lv <= 0) continue;
      double dx = cx - o.x, dy = cy - o.y;
      double su = (dx * ux + dy * uy) / lu, sv = (dx * vx + dy * vy) / lv;
      double nu = std::clamp(su, 0.0, lu), nv = std::clamp(sv, 0.0, lv);
      if ((su - nu) * (su - nu) + (sv - nv) * (sv - nv) <= r * r) return true;
    }
    return false;
  });
}

}  // namespace

Placement placement_of(const Instance& i) {
  return Placement{i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle};
}

namespace {
Skeleton& attach(const Instance& inst, SkeletonAsset data, int sprite) {
  ensure_providers();
  Entry& e = state().entries[inst.self()];
  e.who = inst.self();
  e.serial = inst.serial();
  e.sprite = sprite;
  e.skeleton = std::make_unique<Skeleton>(std::move(data));
  return *e.skeleton;
}
}  // namespace

Skeleton& set_skeleton(Instance& inst, SkeletonAsset data) {
  return attach(inst, std::move(data), kPinned);
}

Skeleton* skeleton_of(const Instance& inst) {
  if (!has_world()) return nullptr;
  auto& m = state().entries;
  auto it = m.find(inst.self());
  if (it != m.end() && (it->second.sprite == kPinned || it->second.sprite == inst.sprite_index))
    return it->second.skeleton.get();
  // Not known yet, or sprite_index has moved on since.
  SkeletonAsset a;
  if (resolver() && inst.sprite_index != kNoPicture) a = resolver()(inst.sprite_index);
  if (!a) {
    if (it != m.end()) m.erase(it);
    return nullptr;
  }
  return &attach(inst, std::move(a), inst.sprite_index);
}

void set_skeleton_resolver(SkeletonResolver r) {
  // Instances may carry skeleton ids before any skeleton is made: their boxes must count.
  ensure_providers();
  resolver() = std::move(r);
}

void remove_skeleton(Instance& inst) { state().entries.erase(inst.self()); }

BoneState skeleton_bone(const Instance& inst, std::string_view bone) {
  Skeleton* s = skeleton_of(inst);
  if (!s) {
    BoneState b;
    b.x = inst.x;
    b.y = inst.y;
    b.angle = inst.image_angle;
    return b;
  }
  return s->bone(bone, placement_of(inst));
}

}  // namespace tc
