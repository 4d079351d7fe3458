// Collision tests over instances of a kind, with boxes set by hand and through providers.
#include "platform/motion/collision.h"

#include <gtest/gtest.h>

#include "platform/runtime/real.h"
#include "tests/support/game_fixture.h"

namespace {
using namespace tc;

class obj_test_block : public Instance {
  TC_KIND(obj_test_block, Instance)
};
// Descends from obj_test_block, so a search for the parent kind finds both, while obj_test_other
// shares only Instance with them and must stay out of block searches.
class obj_test_small_block : public obj_test_block {
  TC_KIND(obj_test_small_block, obj_test_block)
};
class obj_test_other : public Instance {
  TC_KIND(obj_test_other, Instance)
};

class Collisions : public ::testing::Test {
 protected:
  void SetUp() override {
    game.add_room("rm_test", 0);
    game.start(0);
  }
  // The box is given relative to the instance's position: at (100, 100) the default covers 90 to
  // 110 on both axes. Without a box these instances would have no area to hit.
  template <class T>
  Ref<T> block(double x, double y, Box local = {-10, -10, 10, 10}) {
    auto r = create<T>(x, y);
    set_collision_box(*r, local);
    return r;
  }
  test::TestGame game;
};

TEST_F(Collisions, PointsFindTheFirstInstanceOfAKindOrItsDescendants) {
  auto a = block<obj_test_block>(100, 100);
  auto b = block<obj_test_small_block>(105, 100);
  auto o = block<obj_test_other>(100, 100);
  EXPECT_EQ(instance_at_point<obj_test_block>(100, 100), a);
  // The last argument leaves one instance out, so the search passes over a and goes on to b.
  EXPECT_EQ(instance_at_point<obj_test_block>(100, 100, false, a.get()), b);
  EXPECT_EQ(instance_at_point<obj_test_small_block>(100, 100), b);
  EXPECT_EQ(instances_at_point(obj_test_block::kind_info(), 110, 110).size(), 2u);  // edges count
  // The block b reaches furthest right, from 95 to 115, so x 116 is just past both.
  EXPECT_FALSE(instance_at_point<obj_test_block>(116, 100));
  destroy(a);
  EXPECT_EQ(instance_at_point<obj_test_block>(100, 100), b);
  EXPECT_EQ(instance_at_point<obj_test_other>(100, 100), o);
}

TEST_F(Collisions, HandSetBoxesTurnScaleAndMirrorWithTheInstance) {
  auto a = block<obj_test_block>(0, 0, {-20, -60, 120, 50});
  struct Case {
    double xs, ys, angle;
    Box want;
  };
  // Scaling works about the instance's position, and a negative factor swaps the sides: xscale -1
  // turns -20 and 120 into -120 and 20. A turn of 90 degrees takes (x, y) to (y, -x), so the old y
  // range -60 to 50 becomes the x range, and x from -20 to 120 becomes y from -120 to 20.
  for (const Case& c : {Case{1, 1, 0, {-20, -60, 120, 50}}, Case{2, 1, 0, {-40, -60, 240, 50}},
                        Case{-1, 1, 0, {-120, -60, 20, 50}}, Case{1, -1, 0, {-20, -50, 120, 60}},
                        Case{1, 1, 90, {-60, -120, 50, 20}}}) {
    a->image_xscale = c.xs;
    a->image_yscale = c.ys;
    a->image_angle = c.angle;
    auto b = instance_box(*a);
    ASSERT_TRUE(b);
    SCOPED_TRACE(testing::Message() << c.xs << " " << c.ys << " " << c.angle);
    EXPECT_TRUE(approx_eq(b->left, c.want.left)) << b->left;
    EXPECT_TRUE(approx_eq(b->top, c.want.top)) << b->top;
    EXPECT_TRUE(approx_eq(b->right, c.want.right)) << b->right;
    EXPECT_TRUE(approx_eq(b->bottom, c.want.bottom)) << b->bottom;
  }
  clear_collision_box(*a);
  EXPECT_FALSE(instance_box(*a));  // nothing else knows it
}

TEST_F(Collisions, CirclesMeetBoxesAtTheirNearestPoint) {
  auto a = block<obj_test_block>(100, 100);  // 90..110 both ways
  // The nearest point of the box is (110, 100), exactly 15 away: touching counts, and 14.9 falls
  // short.
  EXPECT_EQ(instance_in_circle<obj_test_block>(125, 100, 15), a);
  EXPECT_FALSE(instance_in_circle<obj_test_block>(125, 100, 14.9));
  // Beyond a corner the distance is to the corner, not to either edge.
  EXPECT_FALSE(instance_in_circle<obj_test_block>(120, 120, 14));
  // The corner (110, 110) is about 14.14 from (120, 120), which lies between the two radii tried.
  EXPECT_EQ(instance_in_circle<obj_test_block>(120, 120, 14.2), a);
  EXPECT_EQ(instance_in_circle<obj_test_block>(100, 100, 0), a);
}

TEST_F(Collisions, BoxesInsideAndOverlapping) {
  EXPECT_TRUE(box_inside_box({10, 10, 20, 20}, {0, 0, 20, 20}));
  EXPECT_FALSE(box_inside_box({10, 10, 21, 20}, {0, 0, 20, 20}));
  EXPECT_TRUE(boxes_overlap({0, 0, 10, 10}, {10, 10, 20, 20}));
  EXPECT_FALSE(boxes_overlap({0, 0, 10, 10}, {10.1, 0, 20, 10}));

  auto a = block<obj_test_block>(100, 100);
  auto b = block<obj_test_block>(119, 100);
  auto c = block<obj_test_block>(200, 100);
  // The boxes span 90 to 110, 109 to 129 and 190 to 210 across, so a and b share one unit and c
  // stands clear.
  EXPECT_TRUE(instances_overlap(*a, *b));
  EXPECT_FALSE(instances_overlap(*a, *c));
  EXPECT_EQ(instance_overlapping<obj_test_block>(*a), b);  // never itself
  EXPECT_FALSE(instance_overlapping<obj_test_block>(*c));
  EXPECT_EQ(instance_in_box(obj_test_block::kind_info(), {150, 0, 250, 200}), c);
}

TEST_F(Collisions, ProvidersAnswerForTheirInstancesAndExactTestsFallBackToTheBox) {
  auto a = create<obj_test_other>(50, 50);
  auto b = create<obj_test_other>(50, 50);
  // The providers only compare this pointer with the instance they are asked about and never read
  // through it. An empty answer means the instance is not theirs.
  Instance* known = a.get();
  // A round thing of radius 10 known to one provider; the other instance is unknown.
  int box_id = add_box_provider([known](const Instance& i) -> std::optional<Box> {
    if (&i != known) return std::nullopt;
    return Box{i.x - 10, i.y - 10, i.x + 10, i.y + 10};
  });
  int shape_id = add_shape_provider(
      [known](const Instance& i, double cx, double cy, double r) -> std::optional<bool> {
        if (&i != known) return std::nullopt;
        return std::hypot(cx - i.x, cy - i.y) <= 10 + r;
      });
  // The point (59, 59) is inside the box but about 12.7 from the centre, beyond the radius of 10.
  // At (57, 57) the distance is about 9.9, so the exact test passes too.
  EXPECT_TRUE(point_in_instance(*a, 59, 59));
  EXPECT_FALSE(point_in_instance(*a, 59, 59, true));
  EXPECT_TRUE(point_in_instance(*a, 57, 57, true));
  EXPECT_FALSE(point_in_instance(*b, 50, 50));  // no area at all
  set_collision_box(*b, {-10, -10, 10, 10});
  EXPECT_TRUE(point_in_instance(*b, 59, 59, true));  // a hand-set box is its exact shape
  // With both providers gone nothing describes a any more, and even its own centre misses.
  remove_provider(box_id);
  remove_provider(shape_id);
  EXPECT_FALSE(point_in_instance(*a, 50, 50));
}

}  // namespace
