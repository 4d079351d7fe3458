/*
 * Answers which instances cover a point, circle or box. The searches walk one kind through
 * matching and test each instance by its box from instance_box; point and circle tests can then
 * refine a hit with exact_test, which asks the shape providers and last the picture's pixels.
 * Provider lists and the pixel mask cache are shared by the whole process, while boxes set by hand
 * belong to the current world.
 */
#include "platform/motion/collision.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/gfx/renderer.h"
#include "platform/motion/world_state.h"

namespace tc {

namespace {

// Both lists draw ids from one counter, so an id names one entry across the two and
// remove_provider needs no hint which list to search.
struct Providers {
  std::vector<std::pair<int, BoxProvider>> boxes;
  std::vector<std::pair<int, ShapeProvider>> shapes;
  int next = 1;
};

// Built on first call, so a provider may be added even from another file's static initialiser.
Providers& providers() {
  static Providers p;
  return p;
}

struct BoxState {
  explicit BoxState(World&) {}
  // The hook holds a shared pointer to this state, so the map lives at least as long as the hook
  // that cleans it.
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

// A picture drawn by its fields: its touch box around the origin, carried by the
// instance's placement. Last in line, after hand-set boxes and the providers.
std::optional<Box> sprite_box(const Instance& i) {
  if (i.sprite_index == kNoPicture) return std::nullopt;
  Renderer& r = renderer();
  if (!r.picture_exists(i.sprite_index)) return std::nullopt;
  return transform_box(placement_of(i).affine(), r.touch_box(i.sprite_index));
}

// Opaque pixels of a frame. Read back once and kept for the few pictures tested most
// lately: a picture remade every frame (a surface turned into a mask) must not pile up.
struct Mask {
  // Masks are matched by serial and frame, not by picture id.
  uint64_t serial = 0;
  int frame = 0;
  int width = 0, height = 0;
  // Stored row by row: in a mask 4 wide, pixel (1, 2) is at 2 * 4 + 1 = 9.
  std::vector<uint8_t> solid;
};
constexpr size_t kMaskCache = 32;

// The pointer leads into the static cache and holds only until the next call, which may reorder,
// drop or move entries.
const Mask* sprite_mask(Renderer& r, PictureId id, int frame, const PictureInfo& info) {
  static std::vector<Mask> masks;  // most recently used last
  for (size_t k = 0; k < masks.size(); ++k) {
    Mask& m = masks[k];
    if (m.serial == info.serial && m.frame == frame) {
      // Moves the hit to the back and keeps the rest in order: A B C D with a hit on B becomes A C
      // D B. The front is therefore the entry unused for longest, the one evicted below.
      std::rotate(masks.begin() + k, masks.begin() + k + 1, masks.end());
      return &masks.back();
    }
  }
  Image img = r.read_picture(id, frame);
  // A failed read is not cached, so the next test tries again.
  if (img.empty()) return nullptr;
  Mask m{info.serial, frame, img.width, img.height,
         std::vector<uint8_t>(static_cast<size_t>(img.width) * img.height)};
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) m.solid[y * img.width + x] = img.at(x, y)[3] > 0;
  if (masks.size() >= kMaskCache) masks.erase(masks.begin());
  masks.push_back(std::move(m));
  return &masks.back();
}

// False means the pixels were checked and missed, or the placement is flat; nullopt means there is
// nothing to check, and the caller's box result stands.
std::optional<bool> sprite_exact(const Instance& i, double cx, double cy, double rad) {
  if (i.sprite_index == kNoPicture) return std::nullopt;
  Renderer& r = renderer();
  const PictureInfo* info = r.picture_info(i.sprite_index);
  if (!info) return std::nullopt;
  int frames = std::max(1, info->frames);
  // Wraps image_index into the frame range. With 4 frames, 5.7 gives 1; -0.5 floors to -1, whose
  // remainder is still -1, and the next line lifts it to 3.
  int frame = static_cast<int>(std::floor(i.image_index)) % frames;
  if (frame < 0) frame += frames;
  const Mask* m = sprite_mask(r, i.sprite_index, frame, *info);
  if (!m) return std::nullopt;  // no pixels kept: the box decides
  Affine a = placement_of(i).affine();
  double det = a.determinant();
  // A scale of zero squeezes the picture to nothing, and the inverse below would divide by zero.
  if (det == 0) return false;
  // Room to picture pixels: invert the placement, then shift by the origin.
  Affine inv{a.d / det, -a.b / det, -a.c / det, a.a / det, 0, 0};
  auto to_pixel = [&](double x, double y) {
    Point p = inv.apply(x - a.tx, y - a.ty);
    return Point{p.x + info->xorigin, p.y + info->yorigin};
  };
  auto solid = [&](int px, int py) {
    return px >= 0 && py >= 0 && px < m->width && py < m->height && m->solid[py * m->width + px];
  };
  if (rad <= 0) {
    Point p = to_pixel(cx, cy);
    // Floor rather than a plain cast: -0.2 must become -1 and be rejected, where a cast would give
    // column 0.
    return solid(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
  }
  // Every pixel whose centre lies within the circle, found through the circle's box.
  Box around = transform_box(inv, Box{-rad, -rad, rad, rad});
  Point c = to_pixel(cx, cy);
  int x0 = static_cast<int>(std::floor(c.x + around.left)),
      x1 = static_cast<int>(std::ceil(c.x + around.right));
  int y0 = static_cast<int>(std::floor(c.y + around.top)),
      y1 = static_cast<int>(std::ceil(c.y + around.bottom));
  // Clamping keeps the mask index in range. A circle wholly beside the picture leaves an empty
  // range, so the loops do not run.
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, m->width - 1), y1 = std::min(y1, m->height - 1);
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px) {
      if (!m->solid[py * m->width + px]) continue;
      // Distance is measured in room units, because uneven scaling would make the circle an
      // ellipse in picture space. With origin 8 and scale 2, unturned, the centre of column 10
      // lies (10.5 - 8) * 2 = 5 units right of the instance.
      Point q = a.apply(px + 0.5 - info->xorigin, py + 0.5 - info->yorigin);
      if (std::hypot(q.x - cx, q.y - cy) <= rad) return true;
    }
  return false;
}

// The test is whether a provider answered, not what it said: a false ends the search just as a
// true does.
std::optional<bool> exact_test(const Instance& i, double cx, double cy, double r) {
  for (const auto& [id, p] : providers().shapes)
    if (std::optional<bool> v = p(i, cx, cy, r)) return v;
  return sprite_exact(i, cx, cy, r);
}

template <class Test>
std::vector<InstRef> matching(const KindInfo& kind, const Instance* skip, bool first_only,
                              Test test) {
  std::vector<InstRef> out;
  world().for_each(kind, [&](Instance& i) {
    // The callback cannot stop the walk, so once a first match is found the remaining instances
    // are passed over untested.
    if ((first_only && !out.empty()) || &i == skip) return;
    if (test(i)) out.push_back(i.self());
  });
  return out;
}

}  // namespace

int add_box_provider(BoxProvider p) {
  Providers& ps = providers();
  ps.boxes.emplace_back(ps.next, std::move(p));
  // Returns the id just stored, then advances; ids start at 1, so 0 is never handed out.
  return ps.next++;
}

int add_shape_provider(ShapeProvider p) {
  Providers& ps = providers();
  ps.shapes.emplace_back(ps.next, std::move(p));
  return ps.next++;
}

// An id that is not in either list changes nothing.
void remove_provider(int id) {
  Providers& ps = providers();
  std::erase_if(ps.boxes, [id](const auto& e) { return e.first == id; });
  std::erase_if(ps.shapes, [id](const auto& e) { return e.first == id; });
}

void set_collision_box(Instance& inst, const Box& local) { boxes().manual[inst.self()] = local; }

void clear_collision_box(Instance& inst) { boxes().manual.erase(inst.self()); }

// A hand-set box is stored in local units and placed on each call, so it follows the instance as
// it moves. A provider's box is returned as it is and must already be in room units.
std::optional<Box> instance_box(const Instance& inst) {
  auto& m = boxes().manual;
  auto it = m.find(inst.self());
  if (it != m.end()) return transform_box(placement_of(inst).affine(), it->second);
  for (const auto& [id, p] : providers().boxes)
    if (std::optional<Box> b = p(inst)) return b;
  return sprite_box(inst);
}

// The box is checked first, so an exact test can only narrow a hit: pixels or shapes outside the
// box never count, and an instance without a box is never met.
bool circle_meets_instance(const Instance& inst, double cx, double cy, double r, bool exact) {
  std::optional<Box> b = instance_box(inst);
  if (!b || !box_meets_circle(*b, cx, cy, r)) return false;
  // A box set by hand is the shape: nothing finer to ask.
  if (!exact || boxes().manual.count(inst.self())) return true;
  // The box has already matched, so when nobody knows the precise shape the answer is yes.
  return exact_test(inst, cx, cy, r).value_or(true);
}

bool point_in_instance(const Instance& inst, double x, double y, bool exact) {
  // Radius 0 makes the picture test look up the single pixel under the point.
  return circle_meets_instance(inst, x, y, 0, exact);
}

// Compares boxes only, never pixels; an instance without a box overlaps nothing.
bool instances_overlap(const Instance& a, const Instance& b) {
  std::optional<Box> ba = instance_box(a), bb = instance_box(b);
  return ba && bb && boxes_overlap(*ba, *bb);
}

InstRef instance_at_point(const KindInfo& kind, double x, double y, bool exact,
                          const Instance* skip) {
  auto v =
      matching(kind, skip, true, [&](Instance& i) { return point_in_instance(i, x, y, exact); });
  return v.empty() ? InstRef() : v.front();
}

std::vector<InstRef> instances_at_point(const KindInfo& kind, double x, double y, bool exact,
                                        const Instance* skip) {
  return matching(kind, skip, false,
                  [&](Instance& i) { return point_in_instance(i, x, y, exact); });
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
  // Passing inst as skip keeps it from being found as its own neighbour when it is of the same
  // kind.
  return instance_in_box(kind, *mine, &inst);
}

}  // namespace tc
