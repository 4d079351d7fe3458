// Particle types and bursts: ranges, colour and alpha over life, death emission, and the
// systems' life alongside their world.
#include "platform/motion/particles.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/runtime/real.h"
#include "tests/support/game_fixture.h"

namespace {
using namespace tc;

class Particles : public ::testing::Test {
 protected:
  void SetUp() override {
    game.add_room("rm_test", 0);
    game.start(0);
  }
  test::TestGame game;
};

TEST_F(Particles, BurstDrawsEveryParticleInsideItsRanges) {
  ParticleType t;
  t.shape = ParticleShape::Disk;
  t.set_size(0.2, 0.3);
  t.set_speed(2, 4);
  t.set_direction(0, 180);
  t.set_life(2, 6);
  // Systems made with false are advanced by hand through update() in these tests; those made
  // without an argument are moved by game.step().
  ParticleSystem sys(false);
  sys.burst(100, 50, t, 200);
  ASSERT_EQ(sys.count(), 200);
  for (const Particle& p : sys.particles()) {
    EXPECT_GE(p.size, 0.2);
    EXPECT_LE(p.size, 0.3);
    EXPECT_GE(p.speed, 2);
    EXPECT_LE(p.speed, 4);
    EXPECT_GE(p.life, 2);
    EXPECT_LE(p.life, 6);
    EXPECT_EQ(p.x, 100);
  }
  sys.update();
  // Directions turn anticlockwise from the right and y grows downward, so 0 to 180 degrees can
  // only keep y or lessen it.
  for (const Particle& p : sys.particles()) EXPECT_LE(p.y, 50);  // upward half-circle only
  // These five updates and the one above make six, the longest life in the range, so no particle
  // may be left.
  for (int i = 0; i < 5; ++i) sys.update();
  EXPECT_EQ(sys.count(), 0);
}

TEST_F(Particles, MotionFollowsSpeedDirectionAndGravity) {
  ParticleType t;
  t.set_speed(2, 2);
  t.set_direction(90, 90);
  t.set_life(100, 100);
  ParticleSystem sys(false);
  sys.burst(0, 0, t, 1);
  sys.update();
  sys.update();
  EXPECT_TRUE(approx_eq(sys.particles()[0].x, 0));
  EXPECT_TRUE(approx_eq(sys.particles()[0].y, -4));

  ParticleType g;
  g.gravity = 1;  // straight down
  g.set_life(100, 100);
  sys.clear();
  sys.burst(0, 0, g, 1);
  for (int i = 0; i < 3; ++i) sys.update();
  // Gravity is added to the speed before the move, so the steps are 1, 2 and 3. Moving first would
  // give 0 + 1 + 2.
  EXPECT_TRUE(approx_eq(sys.particles()[0].y, 1 + 2 + 3));
}

TEST_F(Particles, ColourAndAlphaBlendOverTheLife) {
  ParticleType t;
  t.colours = {0x000000, 0xFFFFFF};
  t.alphas = {0.2, 0.7, 0.1};
  // The blend runs over life minus one: with a life of 11, age 5 is the exact middle and age 10
  // the end. In the middle the alpha is the second of three, 0.7, and each colour channel is
  // 127.5, rounded up to 0x80.
  t.set_life(11, 11);
  ParticleSystem sys(false);
  sys.burst(0, 0, t, 1);
  auto at = [&] { return sys.particles()[0]; };
  EXPECT_TRUE(approx_eq(at().alpha, 0.2));
  EXPECT_EQ(at().colour, 0);
  for (int i = 0; i < 5; ++i) sys.update();
  EXPECT_TRUE(approx_eq(at().alpha, 0.7));
  EXPECT_EQ(at().colour, 0x808080);
  for (int i = 0; i < 5; ++i) sys.update();
  EXPECT_TRUE(approx_eq(at().alpha, 0.1));
  EXPECT_EQ(at().colour, 0xFFFFFF);
}

TEST_F(Particles, ADyingParticleLeavesItsDeathTypeWhereItDied) {
  ParticleType ring;
  ring.shape = ParticleShape::Ring;
  ring.set_life(20, 30);
  ParticleType burst;
  burst.set_speed(3, 3);
  burst.set_direction(0, 0);
  burst.set_life(2, 2);
  // This is a plain pointer, and the particles left behind point at the same type, so ring has to
  // outlive both burst and the particles in the system.
  burst.death_type = &ring;
  burst.death_count = 1;
  ParticleSystem sys(false);
  sys.burst(10, 10, burst, 5);
  sys.update();
  EXPECT_EQ(sys.count(), 5);
  // With a life of 2 the second update ends all five, and each leaves one ring, so the count stays
  // 5. The rings stand at 13, one move of 3 from 10, so a dying particle does not move again
  // first.
  sys.update();
  ASSERT_EQ(sys.count(), 5);
  for (const Particle& p : sys.particles()) {
    EXPECT_EQ(p.type, &ring);
    EXPECT_TRUE(approx_eq(p.x, 13));
  }
  sys.remove_type(ring);
  EXPECT_EQ(sys.count(), 0);
}

TEST_F(Particles, SystemsMoveInTheMotionStepAndMayOutliveOrPrecedeTheWorld) {
  ParticleType t;
  t.set_life(3, 3);
  auto sys = std::make_unique<ParticleSystem>();
  sys->burst(0, 0, t, 4);
  game.step(2);
  EXPECT_EQ(sys->count(), 4);
  game.step();
  EXPECT_EQ(sys->count(), 0);
  sys->burst(0, 0, t, 4);
  sys->auto_update = false;
  // Five steps are more than the life of 3, so the four particles survive only because the system
  // is not being advanced.
  game.step(5);
  EXPECT_EQ(sys->count(), 4);
  sys.reset();
  game.step();  // a dropped system is no longer visited

  auto outlives = std::make_unique<ParticleSystem>();
  {
    test::TestGame other;  // a second world, gone before the system
    other.add_room("rm_other", 0);
    other.start(0);
    // Declared after other and therefore destroyed before it, while outlives was made before other
    // and is dropped after it: both orders have to work.
    ParticleSystem inner;
    inner.burst(0, 0, t, 1);
    other.step();
    EXPECT_EQ(inner.count(), 1);
  }
  outlives.reset();
}

TEST_F(Particles, SameSeedSameBurst) {
  ParticleType t;
  t.set_speed(0, 10);
  t.set_direction(0, 360);
  auto positions = [&] {
    // Reseeding the shared generator before each burst makes both runs draw the same numbers. The
    // update brings speed and direction into the comparison, and 20 particles give 40 coordinates.
    rng().seed(42);
    ParticleSystem sys(false);
    sys.burst_region(0, 0, 100, 50, RegionShape::Ellipse, Distribution::Gaussian, t, 20);
    sys.update();
    std::vector<double> v;
    for (const Particle& p : sys.particles()) {
      v.push_back(p.x);
      v.push_back(p.y);
    }
    return v;
  };
  auto a = positions();
  EXPECT_EQ(a, positions());
  EXPECT_EQ(a.size(), 40u);
}

}  // namespace
