/*
 * Runs a Box2D world in room units, frames and degrees, converting at each call: lengths are
 * scaled by kPhysicsUnitsPerMetre, and angles change sign because y grows downward. Adding a body
 * copies the instance's position and angle into Box2D; from then on each step writes the body's
 * values back, so a direct change to the instance's x, y or image_angle is overwritten. Instances
 * without a body are ignored by the setters and read as zero or false. Physics worlds made while a
 * world exists are stepped by its Motion hook if auto_step is set.
 */
#include "platform/motion/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/motion/world_state.h"
#include "platform/runtime/frame.h"
#include "platform/runtime/log.h"

namespace tc {

namespace {

constexpr double kRad = std::numbers::pi / 180.0;
constexpr float kStep = 1.0f / kFrameRate;

b2Vec2 to_m(double x, double y) {
  return b2Vec2(static_cast<float>(x / kPhysicsUnitsPerMetre),
                static_cast<float>(y / kPhysicsUnitsPerMetre));
}
// Units per frame to metres per second.
b2Vec2 to_mps(double vx, double vy) { return to_m(vx * kFrameRate, vy * kFrameRate); }

struct PhysicsState {
  explicit PhysicsState(World&) {}
  void install(World& w, std::shared_ptr<PhysicsState> self) {
    w.add_phase_hook(Phase::Motion, [self] {
      // Walks a copy and checks each pointer against the live list before use, so the list may
      // change during the pass.
      std::vector<PhysicsWorld*> v = self->worlds;
      for (PhysicsWorld* p : v)
        if (std::find(self->worlds.begin(), self->worlds.end(), p) != self->worlds.end() &&
            p->auto_step)
          p->step();
    });
  }
  std::vector<PhysicsWorld*> worlds;
};

// Takes the physics world off the list when it is destroyed. The weak pointer covers the case
// where the state has already gone.
struct Registration {
  Registration(const std::shared_ptr<PhysicsState>& s, PhysicsWorld* p) : state(s), pw(p) {}
  ~Registration() {
    if (auto s = state.lock()) std::erase(s->worlds, pw);
  }
  std::weak_ptr<PhysicsState> state;
  PhysicsWorld* pw;
};

b2Filter filter_for(int group) {
  b2Filter f;
  // groupIndex is 16 bits wide; without the clamp a group of 65536 would wrap to 0, which means no
  // group, instead of becoming 32767.
  f.groupIndex = static_cast<int16>(std::clamp(group, -32768, 32767));
  return f;
}

// out points at the caller's poly or circle, whichever was filled, so both must stay alive while
// it is used. Sizes have a floor of one unit across, which keeps zero or negative input from
// making a degenerate shape.
void make_shape(const BodyShape& s, b2PolygonShape& poly, b2CircleShape& circle,
                const b2Shape*& out) {
  if (s.kind == BodyShape::Circle) {
    circle.m_radius = static_cast<float>(std::max(s.radius, 0.5) / kPhysicsUnitsPerMetre);
    out = &circle;
  } else {
    // SetAsBox takes half extents, so a width of 32 units passes 16.
    b2Vec2 h = to_m(std::max(s.width, 1.0) / 2, std::max(s.height, 1.0) / 2);
    poly.SetAsBox(h.x, h.y);
    out = &poly;
  }
}

}  // namespace

PhysicsWorld::PhysicsWorld(double gx, double gy, bool auto_st)
    : auto_step(auto_st),
      world_(std::make_unique<b2World>(
          to_m(gx * kFrameRate * kFrameRate, gy * kFrameRate * kFrameRate))) {
  if (!has_world()) return;
  auto st = per_world_shared<PhysicsState>(tc::world());
  st->worlds.push_back(this);
  registration_ = std::make_shared<Registration>(st, this);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add_chain(const std::vector<Point>& points, bool closed, int group) {
  size_t need = closed ? 3 : 2;
  if (points.size() < need) {
    debug_log("physics chain needs at least " + std::to_string(need) + " points, got " +
              std::to_string(points.size()));
    return;
  }
  std::vector<b2Vec2> v;
  for (const Point& p : points) v.push_back(to_m(p.x, p.y));
  if (closed) {
    // Box2D's chains collide on one side only; wind a loop so that side faces inwards,
    // whichever way round the points were given.
    double area = 0;
    // Sums twice the signed area; only the sign matters. The square (0,0), (1,0), (1,1), (0,1)
    // gives 2, so it is reversed. An open chain keeps the order given, and that order decides its
    // solid side.
    for (size_t i = 0; i < v.size(); ++i) {
      const b2Vec2& a = v[i];
      const b2Vec2& b = v[(i + 1) % v.size()];
      area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (area > 0) std::reverse(v.begin(), v.end());
  }
  // A default definition is a static body at the origin, so the chain's points are already world
  // positions. The body is not entered in bodies_, so the overlap queries and the clean-up in step
  // pass it by.
  b2BodyDef def;
  b2Body* body = world_->CreateBody(&def);
  b2ChainShape chain;
  if (closed)
    chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
  else
    chain.CreateChain(v.data(), static_cast<int32>(v.size()), v.front(), v.back());
  b2FixtureDef fd;
  fd.shape = &chain;
  fd.filter = filter_for(group);
  body->CreateFixture(&fd);
}

// Searches the list one by one and returns null for an instance without a body, which callers have
// to check.
b2Body* PhysicsWorld::body_of(const Instance& inst) const {
  for (const Bound& b : bodies_)
    if (b.who == inst.self()) return b.body;
  return nullptr;
}

void PhysicsWorld::add_body(Instance& inst, const BodyShape& shape, const BodyMaterial& m,
                            int group) {
  // Keeps at most one body per instance; adding again replaces the old one and its velocity.
  remove_body(inst);
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = to_m(inst.x, inst.y);
  def.angle = static_cast<float>(-inst.image_angle * kRad);
  def.linearDamping = static_cast<float>(m.linear_damping);
  def.angularDamping = static_cast<float>(m.angular_damping);
  b2Body* body = world_->CreateBody(&def);
  b2PolygonShape poly;
  b2CircleShape circle;
  const b2Shape* s = nullptr;
  make_shape(shape, poly, circle, s);
  b2FixtureDef fd;
  fd.shape = s;
  fd.density = static_cast<float>(m.density);
  fd.friction = static_cast<float>(m.friction);
  fd.restitution = static_cast<float>(m.restitution);
  fd.filter = filter_for(group);
  // Box2D clones the shape here, so the local poly and circle may go out of scope afterwards.
  body->CreateFixture(&fd);
  bodies_.push_back({inst.self(), body});
}

bool PhysicsWorld::has_body(const Instance& inst) const { return body_of(inst) != nullptr; }

void PhysicsWorld::remove_body(const Instance& inst) {
  InstRef r = inst.self();
  for (auto it = bodies_.begin(); it != bodies_.end(); ++it) {
    if (it->who == r) {
      world_->DestroyBody(it->body);
      bodies_.erase(it);
      // The erase has invalidated the iterator, so the loop must not go on.
      return;
    }
  }
}

void PhysicsWorld::set_position(const Instance& inst, double x, double y) {
  // Changes only the position; the angle and velocity stay as they were.
  if (b2Body* b = body_of(inst)) b->SetTransform(to_m(x, y), b->GetAngle());
}

void PhysicsWorld::set_velocity(const Instance& inst, double vx, double vy) {
  if (b2Body* b = body_of(inst)) b->SetLinearVelocity(to_mps(vx, vy));
}

Point PhysicsWorld::velocity(const Instance& inst) const {
  b2Body* b = body_of(inst);
  if (!b) return {};
  b2Vec2 v = b->GetLinearVelocity();
  return {v.x * kPhysicsUnitsPerMetre / kFrameRate, v.y * kPhysicsUnitsPerMetre / kFrameRate};
}

void PhysicsWorld::set_angular_velocity(const Instance& inst, double dps) {
  // Box2D turns x towards +y, which on a y-down screen is clockwise.
  if (b2Body* b = body_of(inst)) b->SetAngularVelocity(static_cast<float>(-dps * kRad));
}

double PhysicsWorld::angular_velocity(const Instance& inst) const {
  b2Body* b = body_of(inst);
  return b ? -b->GetAngularVelocity() / kRad : 0;
}

void PhysicsWorld::apply_impulse(const Instance& inst, double px, double py, double ix, double iy) {
  // The impulse is scaled from units to metres but not by the frame rate, unlike set_velocity. The
  // final true wakes a sleeping body, which would otherwise ignore the push.
  if (b2Body* b = body_of(inst)) b->ApplyLinearImpulse(to_m(ix, iy), to_m(px, py), true);
}

// Tests the shapes directly at their present transforms, so it works right after set_position
// without a step and takes no account of collision groups.
bool PhysicsWorld::overlaps(const Instance& a, const Instance& b) const {
  b2Body* ba = body_of(a);
  b2Body* bb = body_of(b);
  if (!ba || !bb) return false;
  for (b2Fixture* fa = ba->GetFixtureList(); fa; fa = fa->GetNext())
    for (b2Fixture* fb = bb->GetFixtureList(); fb; fb = fb->GetNext())
      if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, ba->GetTransform(),
                        bb->GetTransform()))
        return true;
  return false;
}

bool PhysicsWorld::shape_overlaps_any(const BodyShape& shape, double x, double y,
                                      const Instance* skip) const {
  b2PolygonShape poly;
  b2CircleShape circle;
  const b2Shape* s = nullptr;
  make_shape(shape, poly, circle, s);
  // The probe shape is tested unrotated at (x, y), and no body is created for it.
  b2Transform xf(to_m(x, y), b2Rot(0));
  for (const Bound& bd : bodies_) {
    if (skip && bd.who == skip->self()) continue;
    for (b2Fixture* f = bd.body->GetFixtureList(); f; f = f->GetNext())
      if (b2TestOverlap(s, 0, f->GetShape(), 0, xf, bd.body->GetTransform())) return true;
  }
  return false;
}

void PhysicsWorld::step() {
  // Bodies whose instance is gone are destroyed before the step, so they cannot push the others in
  // it.
  for (auto it = bodies_.begin(); it != bodies_.end();) {
    if (!it->who.get()) {
      world_->DestroyBody(it->body);
      it = bodies_.erase(it);
    } else {
      ++it;
    }
  }
  // One fixed step per frame, with 8 velocity and 3 position iterations.
  world_->Step(kStep, 8, 3);
  for (const Bound& bd : bodies_) {
    Instance* i = bd.who.get();
    if (!i) continue;
    b2Vec2 p = bd.body->GetPosition();
    i->x = p.x * kPhysicsUnitsPerMetre;
    i->y = p.y * kPhysicsUnitsPerMetre;
    // Box2D does not wrap its angle, so image_angle can pass 360 or fall below 0 as a body keeps
    // turning.
    i->image_angle = -bd.body->GetAngle() / kRad;
  }
}

}  // namespace tc
