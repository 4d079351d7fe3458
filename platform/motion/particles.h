#pragma once
// Particle systems: types describe how a particle looks and moves over its life,
// systems hold the live particles of bursts. A system moves its particles once a frame
// in the motion step (frame step 6) of the world it was made in, unless it is told
// to stay still. Whoever owns it draws it where it should appear, or lets it draw
// itself at a depth among the instances.
#include <memory>
#include <random>
#include <vector>

#include "platform/runtime/ref.h"

namespace tc {

enum class ParticleShape {
  Pixel,
  Disk,
  Square,
  Line,
  Star,
  Ring,
  Sphere,
  Flare,
  Spark,
  Explosion,
  Cloud,
  Smoke,
  Snow
};

// Shapes are pictures 64 units across at size 1.
inline constexpr double kParticleShapeSize = 64;

struct ParticleType {
  ParticleShape shape = ParticleShape::Pixel;
  int picture = -1;  // when set, drawn instead of the shape
  double size_min = 1, size_max = 1, size_incr = 0, size_wiggle = 0;
  double xscale = 1, yscale = 1;
  // One, two or three colours (start, [middle,] end), blended over the life.
  std::vector<int> colours{0xFFFFFF};
  // One, two or three alphas, blended likewise.
  std::vector<double> alphas{1};
  bool additive = false;
  double speed_min = 0, speed_max = 0, speed_incr = 0, speed_wiggle = 0;
  double dir_min = 0, dir_max = 0, dir_incr = 0, dir_wiggle = 0;
  double gravity = 0, gravity_dir = 270;
  double orient_min = 0, orient_max = 0, orient_incr = 0, orient_wiggle = 0;
  bool orient_relative = false;  // orientation follows the direction of motion
  int life_min = 100, life_max = 100;
  // At each step and at death a particle may emit others (negative counts: one with
  // chance 1/-count).
  const ParticleType* step_type = nullptr;
  int step_count = 0;
  const ParticleType* death_type = nullptr;
  int death_count = 0;

  void set_size(double lo, double hi, double incr = 0, double wiggle = 0) {
    size_min = lo, size_max = hi, size_incr = incr, size_wiggle = wiggle;
  }
  void set_speed(double lo, double hi, double incr = 0, double wiggle = 0) {
    speed_min = lo, speed_max = hi, speed_incr = incr, speed_wiggle = wiggle;
  }
  void set_direction(double lo, double hi, double incr = 0, double wiggle = 0) {
    dir_min = lo, dir_max = hi, dir_incr = incr, dir_wiggle = wiggle;
  }
  void set_orientation(double lo, double hi, double incr = 0, double wiggle = 0,
                       bool relative = false) {
    orient_min = lo, orient_max = hi, orient_incr = incr, orient_wiggle = wiggle;
    orient_relative = relative;
  }
  void set_life(int lo, int hi) { life_min = lo, life_max = hi; }
};

struct Particle {
  const ParticleType* type = nullptr;
  double x = 0, y = 0;
  double speed = 0, direction = 0;
  double size = 1, orientation = 0;
  int age = 0, life = 1;
  double wiggle_phase = 0;  // each particle wiggles out of step with the others
  // What it shows this frame, kept up to date by the system.
  int colour = 0xFFFFFF;
  double alpha = 1;
  double angle = 0;      // drawn angle, wiggle and relative orientation included
  double draw_size = 1;  // size with its wiggle
};

struct ParticleRegistration;

enum class Distribution { Linear, Gaussian, InverseGaussian };
enum class RegionShape { Rectangle, Ellipse, Diamond, Line };

class ParticleSystem {
 public:
  // Belongs to the current world; it is moved there every frame unless `auto_update` is off.
  explicit ParticleSystem(bool auto_update = true);
  ~ParticleSystem();
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  // `count` particles at a point; the type must outlive them.
  void burst(double x, double y, const ParticleType& type, int count);
  // `count` particles spread over a region.
  void burst_region(double x1, double y1, double x2, double y2, RegionShape shape,
                    Distribution dist, const ParticleType& type, int count);
  // One frame: ages, moves and retires particles; deaths and steps may emit others.
  void update();
  void clear() { particles_.clear(); }
  int count() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Forgets every particle of that type (a type about to go away).
  void remove_type(const ParticleType& type);

  bool auto_update = true;

  // Draws the system among the instances at that depth, through a stand-in instance, for
  // a system that must show whether or not its owner draws (an owner that has hidden
  // itself, say). Defined with the drawing code.
  void draw_at_depth(int depth);
  void stop_drawing_at_depth();
  // Seeded from the run's generator at creation, so seeded runs repeat.
  std::mt19937_64& random() { return random_; }

 private:
  void emit(double x, double y, const ParticleType& type);
  void refresh(Particle& p) const;

  std::vector<Particle> particles_;
  std::mt19937_64 random_;
  std::shared_ptr<ParticleRegistration> registration_;
  InstRef drawer_;
};

}  // namespace tc
