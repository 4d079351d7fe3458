// The physics wrapper in room units: bodies carry their instances, chains stop them,
// impulses push them.
#include "platform/motion/physics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/runtime/log.h"
#include "platform/runtime/real.h"
#include "tests/support/game_fixture.h"

namespace {
using namespace tc;

class obj_test_sheep : public Instance {
  TC_KIND(obj_test_sheep, Instance)
};

class Physics : public ::testing::Test {
 protected:
  void SetUp() override {
    game.add_room("rm_test", 0);
    game.start(0);
  }
  test::TestGame game;
};

TEST_F(Physics, ABodyMovesItsInstanceInUnitsPerFrame) {
  PhysicsWorld pw;
  auto s = create<obj_test_sheep>(100, 200);
  pw.add_body(*s, BodyShape::box(40, 30));
  pw.set_velocity(*s, 3, -2);
  // The physics world advances with the game's step, without a call of its own: ten frames at 3
  // and -2 units lead to 130 and 180.
  game.step(10);
  EXPECT_NEAR(s->x, 130, 0.01);
  EXPECT_NEAR(s->y, 180, 0.01);
  Point v = pw.velocity(*s);
  EXPECT_NEAR(v.x, 3, 1e-3);
  EXPECT_NEAR(v.y, -2, 1e-3);
}

TEST_F(Physics, SpinIsCounterClockwiseDegreesPerSecond) {
  PhysicsWorld pw;
  auto s = create<obj_test_sheep>(0, 0);
  pw.add_body(*s, BodyShape::circle(20));
  pw.set_angular_velocity(*s, 100);
  // Velocities count per frame but spin counts per second: 30 frames at 60 a second are half a
  // second, so 100 degrees per second turn the instance by 50.
  game.step(30);
  EXPECT_NEAR(s->image_angle, 50, 0.05);
  EXPECT_NEAR(pw.angular_velocity(*s), 100, 0.01);
}

TEST_F(Physics, AClosedChainKeepsBodiesInWhicheverWayItRuns) {
  // The same square is listed in both directions, because the side on which a border stops bodies
  // must not depend on the order of its points.
  const std::vector<Point> clockwise{{0, 0}, {300, 0}, {300, 300}, {0, 300}};
  const std::vector<Point> anticlockwise{{0, 0}, {0, 300}, {300, 300}, {300, 0}};
  for (const auto& border : {clockwise, anticlockwise}) {
    PhysicsWorld pw;
    pw.add_chain(border, true, 1);
    auto s = create<obj_test_sheep>(150, 150);
    pw.add_body(*s, BodyShape::box(40, 40), {}, 1);
    pw.set_velocity(*s, 12, 7);
    // The box is 20 from centre to side, so at 12 units a frame it meets the right wall after
    // about eleven frames, and the rest of the run tests what follows the contact.
    for (int i = 0; i < 600; ++i) {
      game.step();
      ASSERT_GT(s->x, 0);
      ASSERT_LT(s->x, 300);
      ASSERT_GT(s->y, 0);
      ASSERT_LT(s->y, 300);
    }
    destroy(s);
  }
  LogCapture cap;
  PhysicsWorld pw;
  // Two points cannot enclose an area, so asking for a closed chain of them has to be reported.
  pw.add_chain({{0, 0}, {1, 1}}, true);
  EXPECT_EQ(cap.lines().size(), 1u);
}

TEST_F(Physics, ImpulseChangesVelocityByImpulseOverMass) {
  PhysicsWorld pw;
  auto s = create<obj_test_sheep>(0, 0);
  // 100 x 100 units is 2 x 2 metres: 4 kg at density 1.
  pw.add_body(*s, BodyShape::box(100, 100), BodyMaterial{1, 0, 0});
  pw.apply_impulse(*s, s->x, s->y, 1200, 0);  // through the centre: no spin
  Point v = pw.velocity(*s);
  // 1200 units/s of impulse per 4 kg is 300 units/s, 5 units a frame.
  EXPECT_NEAR(v.x, 5, 1e-3);
  EXPECT_NEAR(v.y, 0, 1e-6);
  // The push acts 50 units below the centre, and that lever arm is what makes the body turn.
  pw.apply_impulse(*s, s->x, s->y + 50, 1200, 0);  // off centre: it turns as well
  EXPECT_NE(pw.angular_velocity(*s), 0);
}

TEST_F(Physics, OverlapTestsAndBodiesOfGoneInstances) {
  PhysicsWorld pw(0, 0, false);
  auto a = create<obj_test_sheep>(0, 0);
  auto b = create<obj_test_sheep>(30, 0);
  auto c = create<obj_test_sheep>(100, 0);
  for (auto r : {a, b, c}) pw.add_body(*r, BodyShape::box(40, 40));
  // The boxes span -20 to 20, 10 to 50 and 80 to 120 across, so a meets b but not c.
  EXPECT_TRUE(pw.overlaps(*a, *b));
  EXPECT_FALSE(pw.overlaps(*a, *c));
  // The probe at 70 reaches from 50 to 90 and cuts into c, while the small one below it lies under
  // all three bodies. At c's own place the last argument leaves c out, and nothing else is there.
  EXPECT_TRUE(pw.shape_overlaps_any(BodyShape::box(40, 40), 70, 0));
  EXPECT_FALSE(pw.shape_overlaps_any(BodyShape::box(10, 10), 60, 50));
  EXPECT_FALSE(pw.shape_overlaps_any(BodyShape::box(40, 40), 100, 0, c.get()));
  destroy(b);
  // This world is stepped by hand, and after the step the body of the destroyed b must be gone
  // while the other two remain.
  pw.step();
  EXPECT_EQ(pw.body_count(), 2);
  EXPECT_TRUE(pw.has_body(*a));
}

TEST_F(Physics, GravityInUnitsPerFrameSquared) {
  PhysicsWorld pw(0, 0.5);
  auto s = create<obj_test_sheep>(0, 0);
  pw.add_body(*s, BodyShape::circle(10));
  game.step(10);
  // Each of the ten frames adds 0.5 to the downward velocity, which makes 5 units a frame.
  EXPECT_NEAR(pw.velocity(*s).y, 5, 1e-3);
}

}  // namespace
