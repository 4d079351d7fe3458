// What the motion layer asks of the drawing layer: particle pictures and the boxes and
// pixels of pictures drawn by instances' fields.
#include <optional>

#include <gtest/gtest.h>

#include "platform/gfx/null_renderer.h"
#include "platform/motion/collision.h"
#include "platform/motion/particle_draw.h"
#include "platform/runtime/real.h"
#include "tests/support/game_fixture.h"

namespace {
using namespace tc;

class obj_test_picture : public Instance {
  TC_KIND(obj_test_picture, Instance)
};

class MotionDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    game.add_room("rm_test", 0);
    game.start(0);
  }
  test::TestGame game;
  NullRenderer r;
  ScopedRenderer scoped{r};
};

TEST_F(MotionDrawing, ParticlesDrawAsTheirShapeWithTheirBlend) {
  ParticleType disk;
  disk.shape = ParticleShape::Disk;
  disk.set_size(0.5, 0.5);
  disk.colours = {0x00FF00};
  ParticleType glow = disk;
  glow.additive = true;
  ParticleSystem sys(false);
  sys.burst(10, 20, disk, 2);
  sys.burst(10, 20, glow, 1);
  r.set_recording(true);
  draw_particles(r, sys);
  ASSERT_EQ(r.calls().size(), 3u);
  PictureId shape = particle_shape_picture(r, ParticleShape::Disk);
  for (const DrawCall& c : r.calls()) {
    EXPECT_EQ(c.picture, shape);
    EXPECT_EQ(c.colour, 0x00FF00);
    // 64 units at size 1, centred: 16 either side at size 0.5.
    EXPECT_TRUE(approx_eq(c.corner[0].x, -6));
    EXPECT_TRUE(approx_eq(c.corner[2].y, 36));
  }
  EXPECT_EQ(r.calls()[0].blend, Blend::Normal);
  EXPECT_EQ(r.calls()[2].blend, Blend::Add);
  EXPECT_EQ(r.blend(), Blend::Normal);
  r.free_picture(shape);  // a freed shape is made again
  EXPECT_TRUE(r.picture_exists(particle_shape_picture(r, ParticleShape::Disk)));
}

// A renderer made where an earlier one stood hands out the same picture numbers for other
// pixels: what the exact test read from the first must not answer for the second.
TEST_F(MotionDrawing, ExactTestsReadTheCurrentRenderersPixels) {
  auto half = [](bool right) {
    Image img(20, 10);
    for (int y = 0; y < 10; ++y)
      for (int x = right ? 10 : 0; x < (right ? 20 : 10); ++x) img.at(x, y)[3] = 255;
    return img;
  };
  std::optional<NullRenderer> other;
  auto p = create<obj_test_picture>(100, 100);
  bool solid_at_right[2];
  PictureId ids[2];
  for (int run = 0; run < 2; ++run) {
    other.emplace();
    ScopedRenderer in_use(*other);
    ids[run] = other->create_picture(half(run == 0), 1, 10, 5);
    p->sprite_index = ids[run];
    solid_at_right[run] = point_in_instance(*p, 105, 100, true);
  }
  ASSERT_EQ(ids[0], ids[1]) << "the second renderer numbers its pictures as the first did";
  EXPECT_TRUE(solid_at_right[0]);
  EXPECT_FALSE(solid_at_right[1]);
}

TEST_F(MotionDrawing, PicturesGiveTheirTouchBoxAndExactPixels) {
  // 20 x 10, origin at its centre, opaque only in its right half.
  Image img(20, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) img.at(x, y)[3] = 255;
  PictureId pic = r.create_picture(img, 1, 10, 5);
  auto p = create<obj_test_picture>(100, 100);
  p->sprite_index = pic;
  auto b = instance_box(*p);
  ASSERT_TRUE(b);
  EXPECT_TRUE(approx_eq(b->left, 90));
  EXPECT_TRUE(approx_eq(b->bottom, 105));
  EXPECT_TRUE(point_in_instance(*p, 95, 100));
  EXPECT_FALSE(point_in_instance(*p, 95, 100, /*exact=*/true));
  EXPECT_TRUE(point_in_instance(*p, 105, 100, true));
  // Mirrored, the opaque half is on the left.
  p->image_xscale = -1;
  EXPECT_TRUE(point_in_instance(*p, 95, 100, true));
  EXPECT_FALSE(point_in_instance(*p, 105, 100, true));
  // A circle meets the pixels when any opaque pixel centre lies inside it.
  p->image_xscale = 1;
  EXPECT_FALSE(circle_meets_instance(*p, 95, 100, 4, true));
  EXPECT_TRUE(circle_meets_instance(*p, 95, 100, 5.6, true));
  // A hand-set touch box on the picture is what counts for the box.
  r.set_touch_box(pic, 0, 0, 10, 5);
  b = instance_box(*p);
  EXPECT_TRUE(approx_eq(b->left, 100));
  EXPECT_TRUE(approx_eq(b->top, 100));
  r.free_picture(pic);
  EXPECT_FALSE(instance_box(*p));
}

TEST_F(MotionDrawing, ASystemDrawnAtADepthShowsWhileItLives) {
  game.add_room("rm_next", 1);
  ParticleType dot;
  dot.shape = ParticleShape::Square;
  dot.set_life(1000, 1000);
  auto owner = create<obj_test_picture>(0, 0, -5);
  owner->visible = false;  // a popped bubble: hidden, its particles still showing
  auto sys = std::make_unique<ParticleSystem>();
  sys->burst(0, 0, dot, 3);
  sys->draw_at_depth(-5);
  r.set_recording(true);
  game.step();
  EXPECT_EQ(r.calls().size(), 3u);
  game.world().goto_room(1);
  game.step();
  r.clear_calls();
  game.step();
  EXPECT_EQ(r.calls().size(), 3u);  // it goes where its system goes, not with the room
  int before = game.world().instance_count();
  sys.reset();
  game.step();
  EXPECT_EQ(game.world().instance_count(), before - 1);
  r.clear_calls();
  game.step();
  EXPECT_TRUE(r.calls().empty());
}

}  // namespace
