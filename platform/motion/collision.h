#pragma once
// Collision tests in room units. An instance's area is, in this order: a box set by
// hand (set_collision_box), else what a shape provider reports (skeletons report their
// posed box, the drawing layer its pictures' boxes). Exact tests ask the providers for
// the precise shape and fall back to the box when none answers.
#include <functional>
#include <optional>
#include <vector>

#include "platform/motion/geometry.h"
#include "platform/runtime/world.h"

namespace tc {

// The box an instance's picture or skeleton covers now; nullopt when it has none.
using BoxProvider = std::function<std::optional<Box>(const Instance&)>;
// Whether the circle (cx, cy, r) meets the instance's precise shape (r 0 for a point);
// nullopt when this provider does not know the instance.
using ShapeProvider =
    std::function<std::optional<bool>(const Instance&, double cx, double cy, double r)>;

// Providers are asked in the order added; the id removes one again.
int add_box_provider(BoxProvider p);
int add_shape_provider(ShapeProvider p);
void remove_provider(int id);

// A box fixed by hand around the instance's origin, in its own unscaled units; it turns,
// scales and mirrors with image_angle, image_xscale and image_yscale.
void set_collision_box(Instance& inst, const Box& local);
void clear_collision_box(Instance& inst);

std::optional<Box> instance_box(const Instance& inst);

bool point_in_instance(const Instance& inst, double x, double y, bool exact = false);
bool circle_meets_instance(const Instance& inst, double cx, double cy, double r,
                           bool exact = false);
bool instances_overlap(const Instance& a, const Instance& b);

// The first live instance of the kind (creation order) whose area holds the point;
// `skip` is left out (an instance testing against its own kind).
InstRef instance_at_point(const KindInfo& kind, double x, double y, bool exact = false,
                          const Instance* skip = nullptr);
std::vector<InstRef> instances_at_point(const KindInfo& kind, double x, double y,
                                        bool exact = false, const Instance* skip = nullptr);
InstRef instance_in_circle(const KindInfo& kind, double cx, double cy, double r, bool exact = false,
                           const Instance* skip = nullptr);
// The first instance of the kind whose area meets the box.
InstRef instance_in_box(const KindInfo& kind, const Box& box, const Instance* skip = nullptr);
// The first other instance of the kind whose area overlaps `inst`'s.
InstRef instance_overlapping(const Instance& inst, const KindInfo& kind);

template <class T>
Ref<T> instance_at_point(double x, double y, bool exact = false, const Instance* skip = nullptr) {
  return ref_cast<T>(instance_at_point(T::kind_info(), x, y, exact, skip));
}
template <class T>
Ref<T> instance_in_circle(double cx, double cy, double r, bool exact = false,
                          const Instance* skip = nullptr) {
  return ref_cast<T>(instance_in_circle(T::kind_info(), cx, cy, r, exact, skip));
}
template <class T>
Ref<T> instance_overlapping(const Instance& inst) {
  return ref_cast<T>(instance_overlapping(inst, T::kind_info()));
}

}  // namespace tc
