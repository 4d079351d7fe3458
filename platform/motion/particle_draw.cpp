/*
 * Turns live particles into sprite draws. A shape is rasterised into a white picture whose alpha
 * holds its coverage, leaving colour and alpha to the draw call, and that picture is kept per
 * renderer for reuse. A caller can draw a system directly, or the system can place an instance in
 * its own world whose on_draw does the same at a chosen depth.
 */
#include "platform/motion/particle_draw.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "platform/runtime/world.h"

namespace tc {

namespace {

constexpr int kSide = static_cast<int>(kParticleShapeSize);

// Coverage of one pixel by a shape, 0..1, from its centre offset in -1..1 units.
double coverage(ParticleShape s, double x, double y) {
  double d = std::hypot(x, y);
  // One pixel is 1/32 in these units, so v = 1/64, half a pixel inside the edge, gives 0.5.
  auto edge = [](double v) { return std::clamp(v * kSide / 2, 0.0, 1.0); };  // 1 px soft edge
  switch (s) {
    case ParticleShape::Pixel:
    case ParticleShape::Square:
      return 1;
    case ParticleShape::Disk:
      return edge(1 - d);
    case ParticleShape::Ring:
      return std::min(edge(1 - d), edge(d - 0.75));
    case ParticleShape::Line:
      return std::fabs(y) < 0.12 ? 1.0 - std::fabs(x) * 0.5 : 0.0;
    case ParticleShape::Star: {
      double a = std::atan2(y, x);
      // The cosine peaks in size every 72 degrees, which makes five points: radius 1 at a = 0,
      // 0.45 in the notch at 36 degrees.
      double r = 0.45 + 0.55 * std::pow(std::fabs(std::cos(2.5 * a)), 3);
      return edge(r - d);
    }
    case ParticleShape::Sphere:
      return d < 1 ? std::sqrt(1 - d * d) : 0;
    case ParticleShape::Flare:
      return d < 1 ? std::pow(1 - d, 3) : 0;
    case ParticleShape::Spark:
      return std::max(std::fabs(x) < 0.06 ? 1 - std::fabs(y) : 0.0,
                      std::fabs(y) < 0.06 ? 1 - std::fabs(x) : 0.0);
    case ParticleShape::Explosion:
    case ParticleShape::Cloud:
    case ParticleShape::Smoke: {
      // A soft blob with a lumpy edge, the same every time.
      double a = std::atan2(y, x);
      // Whole multiples of the angle close the outline without a seam where atan2 jumps. The
      // radius stays between 0.6 and 1, inside the picture and never zero for the division.
      double r = 0.8 + 0.12 * std::sin(5 * a) + 0.08 * std::sin(9 * a + 1);
      return d < r ? std::pow(1 - d / r, 0.8) : 0;
    }
    case ParticleShape::Snow:
      return edge(0.6 - d);
  }
  return 0;
}

Image shape_image(ParticleShape s) {
  Image img(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      double u = (x + 0.5) / kSide * 2 - 1, v = (y + 0.5) / kSide * 2 - 1;
      uint8_t* p = img.at(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::lround(std::clamp(coverage(s, u, v), 0.0, 1.0) * 255));
    }
  return img;
}

// Stands among the instances to draw one system at its depth. It outlives room changes;
// the system removes it when the system goes.
class ParticleDrawer : public Instance {
  TC_KIND(ParticleDrawer, Instance)
 public:
  const ParticleSystem* system = nullptr;
  void on_draw() override {
    if (system) draw_particles(renderer(), *system);
  }
};

}  // namespace

World* particle_system_world(const ParticleRegistration* r);

void ParticleSystem::draw_at_depth(int depth) {
  World* w = particle_system_world(registration_.get());
  if (!w) return;
  if (Instance* d = drawer_.get()) {
    d->depth = depth;
    return;
  }
  auto d = w->create<ParticleDrawer>(0, 0, depth);
  d->system = this;
  d->persistent = true;
  drawer_ = d;
}

void ParticleSystem::stop_drawing_at_depth() {
  World* w = particle_system_world(registration_.get());
  // With its world gone the stand-in went too.
  if (w && has_world() && &world() == w && drawer_.get()) {
    static_cast<ParticleDrawer*>(drawer_.get())->system = nullptr;
    w->destroy(drawer_);
  }
  drawer_ = InstRef();
}

PictureId particle_shape_picture(Renderer& r, ParticleShape shape) {
  static std::map<std::pair<const Renderer*, ParticleShape>, PictureId> made;
  PictureId& id = made[{&r, shape}];
  // A new map entry starts as zero, so zero counts as not made yet.
  if (id == kNoPictureId || id == 0 || !r.picture_exists(id))
    id = r.create_picture(shape_image(shape), 1, kSide / 2, kSide / 2);
  return id;
}

void draw_particles(Renderer& r, const ParticleSystem& system) {
  Blend before = r.blend();
  for (const Particle& p : system.particles()) {
    const ParticleType& t = *p.type;
    PictureId pic = t.picture != kNoPictureId && r.picture_exists(t.picture)
                        ? t.picture
                        : particle_shape_picture(r, t.shape);
    double scale = p.draw_size;
    // Pixel uses the 64-unit square, so size 3 becomes scale 3/64 and comes out 3 units across.
    if (t.picture == kNoPictureId && t.shape == ParticleShape::Pixel) scale /= kParticleShapeSize;
    Blend want = t.additive ? Blend::Add : Blend::Normal;
    if (r.blend() != want) r.set_blend(want);
    r.draw_sprite(pic, 0, p.x, p.y, scale * t.xscale, scale * t.yscale, p.angle, p.colour, p.alpha);
  }
  if (r.blend() != before) r.set_blend(before);
}

}  // namespace tc
