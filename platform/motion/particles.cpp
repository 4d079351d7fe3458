/*
 * Simulates particles: a system keeps its live ones in a vector, and each update ages, moves and
 * compacts them, then appends those born during the pass. A system made while a world exists
 * registers in that world's state, whose Motion hook updates it as long as auto_update is set.
 * Random choices for particles come from the system's own generator, so results depend on the
 * order of calls. Particles point at their types without owning them, so a type must outlive them
 * or be passed to remove_type first.
 */
#include "platform/motion/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/motion/world_state.h"
#include "platform/runtime/random.h"

namespace tc {

namespace {

struct ParticleState {
  explicit ParticleState(World& w) : world(&w) {}
  World* world;
  void install(World& w, std::shared_ptr<ParticleState> self) {
    // The hook holds a shared pointer to the state, so the list lives at least as long as the
    // hook.
    w.add_phase_hook(Phase::Motion, [self] {
      // A system's owner may drop it while another updates; walk a copy.
      std::vector<ParticleSystem*> v = self->systems;
      // A system dropped earlier in this pass is still in the copy, so each pointer is looked up
      // in the live list before it is used. Systems added meanwhile wait for the next frame.
      for (ParticleSystem* s : v)
        if (std::find(self->systems.begin(), self->systems.end(), s) != self->systems.end() &&
            s->auto_update)
          s->update();
    });
  }
  std::vector<ParticleSystem*> systems;
};

constexpr double kDeg = std::numbers::pi / 180.0;
// Wiggles swing to and fro over this many frames.
constexpr double kWigglePeriod = 16;

// Accepts bounds in either order. Equal bounds return without drawing a number, so giving a fixed
// value a spread shifts the later random choices of that system.
double uniform(std::mt19937_64& r, double lo, double hi) {
  if (hi < lo) std::swap(lo, hi);
  if (hi == lo) return lo;
  return std::uniform_real_distribution<double>(lo, hi)(r);
}

// Mixes the three bytes separately so that none carries into its neighbour: 0xFF0000 and 0x0000FF
// at u = 0.5 give 0x800080.
int blend_colour(int a, int b, double u) {
  int out = 0;
  for (int s = 0; s <= 16; s += 8) {
    double ca = (a >> s) & 0xFF, cb = (b >> s) & 0xFF;
    out |= std::clamp(static_cast<int>(std::lround(ca + (cb - ca) * u)), 0, 255) << s;
  }
  return out;
}

// Blends a list of one to three values over u in 0..1: the middle one at one half.
template <class T, class Mix>
T over_life(const std::vector<T>& v, double u, T def, Mix mix) {
  if (v.empty()) return def;
  if (v.size() == 1) return v[0];
  if (v.size() == 2) return mix(v[0], v[1], u);
  // With three values, u = 0.75 mixes the second and third half and half. Entries past the third
  // are not read.
  return u < 0.5 ? mix(v[0], v[1], u * 2) : mix(v[1], v[2], (u - 0.5) * 2);
}

}  // namespace

// Takes a system off its world's list when the system goes; the world may have gone first.
struct ParticleRegistration {
  ParticleRegistration(const std::shared_ptr<ParticleState>& s, ParticleSystem* p)
      : state(s), sys(p) {}
  ~ParticleRegistration() {
    if (auto s = state.lock()) std::erase(s->systems, sys);
  }
  // The world the system lives in, while it lives.
  World* world() const {
    auto s = state.lock();
    return s ? s->world : nullptr;
  }
  std::weak_ptr<ParticleState> state;
  ParticleSystem* sys;
};

World* particle_system_world(const ParticleRegistration* r) { return r ? r->world() : nullptr; }

ParticleSystem::ParticleSystem(bool auto_upd)
    : auto_update(auto_upd), random_(rng().integer(INT64_MAX)) {
  // Without a world there is no registration: no hook updates the system, so its owner has to call
  // update, and draw_at_depth does nothing.
  if (!has_world()) return;
  std::shared_ptr<ParticleState> st = per_world_shared<ParticleState>(world());
  st->systems.push_back(this);
  registration_ = std::make_shared<ParticleRegistration>(st, this);
}

ParticleSystem::~ParticleSystem() { stop_drawing_at_depth(); }

void ParticleSystem::emit(double x, double y, const ParticleType& t) {
  Particle p;
  p.type = &t;
  p.x = x;
  p.y = y;
  p.speed = uniform(random_, t.speed_min, t.speed_max);
  p.direction = uniform(random_, t.dir_min, t.dir_max);
  p.size = uniform(random_, t.size_min, t.size_max);
  p.orientation = uniform(random_, t.orient_min, t.orient_max);
  // The distribution requires ordered bounds, and a life below 1 is raised to 1.
  int lo = std::min(t.life_min, t.life_max), hi = std::max(t.life_min, t.life_max);
  p.life = std::max(1, static_cast<int>(std::uniform_int_distribution<int>(lo, hi)(random_)));
  p.wiggle_phase = uniform(random_, 0, 2 * std::numbers::pi);
  // Fills in the shown values now, so a particle drawn before its first update already looks
  // right.
  refresh(p);
  particles_.push_back(p);
}

void ParticleSystem::refresh(Particle& p) const {
  const ParticleType& t = *p.type;
  // Update retires a particle once age reaches life, so the last age shown is life - 1. With life
  // 5, ages 0 to 4 give 0, 0.25, 0.5, 0.75 and 1; a life of 1 stays at the start values.
  double u = p.life > 1 ? static_cast<double>(p.age) / (p.life - 1) : 0;
  u = std::clamp(u, 0.0, 1.0);
  p.colour = over_life<int>(t.colours, u, 0xFFFFFF, blend_colour);
  p.alpha = over_life<double>(t.alphas, u, 1.0,
                              [](double a, double b, double k) { return a + (b - a) * k; });
  double w = std::sin(p.wiggle_phase + p.age * 2 * std::numbers::pi / kWigglePeriod);
  p.draw_size = std::max(0.0, p.size + t.size_wiggle * w);
  p.angle = p.orientation + t.orient_wiggle * w + (t.orient_relative ? p.direction : 0);
}

void ParticleSystem::burst(double x, double y, const ParticleType& type, int count) {
  if (count < 0) {
    // A count of -4 rolls 1 to 4 and emits a single particle on a 1.
    if (std::uniform_int_distribution<int>(1, -count)(random_) == 1) emit(x, y, type);
    return;
  }
  for (int i = 0; i < count; ++i) emit(x, y, type);
}

void ParticleSystem::burst_region(double x1, double y1, double x2, double y2, RegionShape shape,
                                  Distribution dist, const ParticleType& type, int count) {
  auto pick = [&](void) {
    // A position in -1..1 along one axis.
    if (dist == Distribution::Linear) return uniform(random_, -1, 1);
    // Three standard deviations reach the edge of the region, and the clamp catches the rare value
    // beyond it.
    std::normal_distribution<double> n(0, 1.0 / 3);
    double v = std::clamp(n(random_), -1.0, 1.0);
    // Turns the bell inside out, so that 0.2 becomes 0.8 and particles gather at the edges.
    if (dist == Distribution::InverseGaussian) v = v >= 0 ? 1 - v : -1 - v;
    return v;
  };
  double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, hw = std::fabs(x2 - x1) / 2,
         hh = std::fabs(y2 - y1) / 2;
  int n = count < 0 ? (std::uniform_int_distribution<int>(1, -count)(random_) == 1 ? 1 : 0) : count;
  for (int i = 0; i < n; ++i) {
    double u = pick(), v = pick();
    switch (shape) {
      case RegionShape::Rectangle:
        break;
      case RegionShape::Line:
        v = u;
        break;
      case RegionShape::Ellipse:
        // Redraws points outside the unit circle, which the scaling below stretches into the
        // ellipse. After 16 failed tries the centre is used, so the loop stays bounded.
        for (int tries = 0; u * u + v * v > 1 && tries < 16; ++tries) u = pick(), v = pick();
        if (u * u + v * v > 1) u = v = 0;
        break;
      case RegionShape::Diamond:
        for (int tries = 0; std::fabs(u) + std::fabs(v) > 1 && tries < 16; ++tries)
          u = pick(), v = pick();
        if (std::fabs(u) + std::fabs(v) > 1) u = v = 0;
        break;
    }
    emit(cx + u * hw, cy + v * hh, type);
  }
}

void ParticleSystem::update() {
  std::vector<Particle> born;
  auto spawn = [&](const ParticleType* t, int count, double x, double y) {
    if (!t || count == 0) return;
    std::vector<Particle> keep;
    // burst appends to particles_, so the list being walked is swapped out for an empty one, the
    // newcomers are collected in born, and the list is swapped back.
    keep.swap(particles_);
    burst(x, y, *t, count);
    for (Particle& p : particles_) born.push_back(p);
    particles_.swap(keep);
  };
  size_t out = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    const ParticleType& t = *p.type;
    ++p.age;
    if (p.age >= p.life) {
      // A dying particle emits from its last position and skips its step emission.
      spawn(t.death_type, t.death_count, p.x, p.y);
      continue;
    }
    spawn(t.step_type, t.step_count, p.x, p.y);
    double w = std::sin(p.wiggle_phase + p.age * 2 * std::numbers::pi / kWigglePeriod);
    p.speed = std::max(0.0, p.speed + t.speed_incr);
    p.direction += t.dir_incr;
    p.size = std::max(0.0, p.size + t.size_incr);
    p.orientation += t.orient_incr;
    double sp = std::max(0.0, p.speed + t.speed_wiggle * w);
    double dir = p.direction + t.dir_wiggle * w;
    double vx = sp * std::cos(dir * kDeg), vy = -sp * std::sin(dir * kDeg);
    // With gravity the combined velocity is stored back as speed and direction, so the pull builds
    // up over frames. At gravity_dir 270 the sine is -1 and vy grows, which is down the screen. A
    // particle brought to rest keeps its old direction.
    if (t.gravity != 0) {
      vx += t.gravity * std::cos(t.gravity_dir * kDeg);
      vy -= t.gravity * std::sin(t.gravity_dir * kDeg);
      p.speed = std::hypot(vx, vy);
      if (p.speed > 0) p.direction = std::atan2(-vy, vx) / kDeg;
    }
    p.x += vx;
    p.y += vy;
    refresh(p);
    // out never passes i, so survivors slide down over the retired ones and keep their order; the
    // newborn follow, which keeps the list oldest first.
    particles_[out++] = p;
  }
  particles_.resize(out);
  particles_.insert(particles_.end(), born.begin(), born.end());
}

void ParticleSystem::remove_type(const ParticleType& type) {
  // Removes live particles only; a type that names this one as step_type or death_type keeps its
  // pointer.
  std::erase_if(particles_, [&](const Particle& p) { return p.type == &type; });
}

}  // namespace tc
