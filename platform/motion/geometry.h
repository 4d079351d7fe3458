#pragma once
// Plane geometry in room units: y grows downward and angles are degrees counter-clockwise
// as seen on screen, so the point at distance d in direction a from (x, y) is
// (x + d cos a, y - d sin a).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/types.h"
#include "platform/gfx/view.h"

namespace tc {

inline constexpr double kRadPerDegree = std::numbers::pi / 180.0;

inline double point_distance(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}
// Direction from (x1, y1) towards (x2, y2) in [0, 360).
inline double point_direction(double x1, double y1, double x2, double y2) {
  double a = std::atan2(-(y2 - y1), x2 - x1) / kRadPerDegree;
  return a < 0 ? a + 360.0 : a;
}
inline double lengthdir_x(double len, double dir) { return len * std::cos(dir * kRadPerDegree); }
inline double lengthdir_y(double len, double dir) { return -len * std::sin(dir * kRadPerDegree); }

// Boxes (the drawing layer's Box, in room units here) have inclusive edges.
inline bool box_contains(const Box& b, double px, double py) {
  return px >= b.left && px <= b.right && py >= b.top && py <= b.bottom;
}
inline bool boxes_overlap(const Box& a, const Box& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
// True when `inner` lies wholly inside `outer`.
inline bool box_inside_box(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}
// Does the circle of radius r around (cx, cy) meet the box?
inline bool box_meets_circle(const Box& b, double cx, double cy, double r) {
  double nx = std::clamp(cx, b.left, b.right);
  double ny = std::clamp(cy, b.top, b.bottom);
  double dx = cx - nx, dy = cy - ny;
  return dx * dx + dy * dy <= r * r;
}

// An affine map (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
  // this * o: apply o first, then this.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // Translate, then rotate (counter-clockwise on screen), then scale: the transform of
  // something placed at (x, y) with an angle and a scale per axis.
  static Affine place(double x, double y, double angle, double sx, double sy) {
    double r = angle * kRadPerDegree;
    double cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, -sn * sx, sn * sy, cs * sy, x, y};
  }
  // Screen angle of the transformed x axis.
  double angle() const {
    double v = std::atan2(-b, a) / kRadPerDegree;
    return v;
  }
  double scale_x() const { return std::hypot(a, b); }
  double scale_y() const { return std::hypot(c, d); }
  // Negative when the map mirrors.
  double determinant() const { return a * d - b * c; }
};

// Where a drawn thing stands: position, scale per axis (negative mirrors) and angle.
struct Placement {
  double x = 0, y = 0;
  double xscale = 1, yscale = 1;
  double angle = 0;
  Affine affine() const { return Affine::place(x, y, angle, xscale, yscale); }
};

// The axis-aligned box around a local box carried through a transform.
inline Box transform_box(const Affine& m, const Box& local) {
  Point p[4] = {m.apply(local.left, local.top), m.apply(local.right, local.top),
                m.apply(local.right, local.bottom), m.apply(local.left, local.bottom)};
  Box b{p[0].x, p[0].y, p[0].x, p[0].y};
  for (const Point& q : p) {
    b.left = std::min(b.left, q.x);
    b.right = std::max(b.right, q.x);
    b.top = std::min(b.top, q.y);
    b.bottom = std::max(b.bottom, q.y);
  }
  return b;
}

}  // namespace tc
