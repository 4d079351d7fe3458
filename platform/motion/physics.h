#pragma once
// A small 2D physics world on Box2D for toys such as drifting menu sheep. Everything
// here is in room units (y down, angles counter-clockwise on screen, speeds per frame);
// the one conversion to Box2D's metres is kPhysicsUnitsPerMetre.
#include <memory>
#include <optional>
#include <vector>

#include "platform/motion/geometry.h"
#include "platform/runtime/instance.h"

class b2World;
class b2Body;

namespace tc {

inline constexpr double kPhysicsUnitsPerMetre = 50;

struct BodyShape {
  enum Kind { Box, Circle } kind = Box;
  double width = 0, height = 0;  // Box, centred on the body
  double radius = 0;             // Circle
  static BodyShape box(double w, double h) { return {Box, w, h, 0}; }
  static BodyShape circle(double r) { return {Circle, 0, 0, r}; }
};

struct BodyMaterial {
  double density = 1;
  double friction = 0.2;
  double restitution = 0.6;
  double linear_damping = 0;
  double angular_damping = 0;
};

class PhysicsWorld {
 public:
  // Gravity in units per frame per frame. The world steps itself once a frame in the
  // motion step of the current world unless `auto_step` is off.
  explicit PhysicsWorld(double gravity_x = 0, double gravity_y = 0, bool auto_step = true);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // A fixed chain through the points; `group` as for bodies. A closed chain keeps the
  // bodies inside it in, whichever way round its points go; an open chain stops bodies
  // coming from the right-hand side of its way (y down), as Box2D's chains are one-sided.
  void add_chain(const std::vector<Point>& points, bool closed, int group = 0);
  // A dynamic body at the instance's position and angle. From then on the instance takes
  // the body's position and angle after every step. Bodies in the same positive group
  // always collide, in the same negative group never; 0 is no group.
  void add_body(Instance& inst, const BodyShape& shape, const BodyMaterial& material = {},
                int group = 0);
  bool has_body(const Instance& inst) const;
  void remove_body(const Instance& inst);

  void set_position(const Instance& inst, double x, double y);
  void set_velocity(const Instance& inst, double vx, double vy);
  Point velocity(const Instance& inst) const;
  // Degrees per second, counter-clockwise on screen.
  void set_angular_velocity(const Instance& inst, double degrees_per_second);
  double angular_velocity(const Instance& inst) const;
  // An impulse (mass times units per second) applied at a room point.
  void apply_impulse(const Instance& inst, double px, double py, double ix, double iy);

  // Do the two instances' bodies overlap now?
  bool overlaps(const Instance& a, const Instance& b) const;
  // Would a shape placed at (x, y) overlap any body (other than `skip`'s)?
  bool shape_overlaps_any(const BodyShape& shape, double x, double y,
                          const Instance* skip = nullptr) const;

  // One frame: drops bodies whose instances are gone, steps 1/60 s, moves the instances.
  void step();
  int body_count() const { return static_cast<int>(bodies_.size()); }

  bool auto_step = true;

 private:
  struct Bound {
    InstRef who;
    b2Body* body;
  };
  b2Body* body_of(const Instance& inst) const;

  std::unique_ptr<b2World> world_;
  std::vector<Bound> bodies_;
  std::shared_ptr<void> registration_;
};

}  // namespace tc
