// Skeletons reach the renderer as one textured quad per shown slot, tinted and faded.
#include <gtest/gtest.h>

#include "platform/gfx/null_renderer.h"
#include "platform/runtime/real.h"
#include "platform/skeleton/skeleton_draw.h"
#include "platform/skeleton/skeleton_instance.h"
#include "tests/platform/skeleton/skeleton_fixture.h"
#include "tests/support/game_fixture.h"

namespace {
using namespace tc;

class obj_test_doll : public Instance {
  TC_KIND(obj_test_doll, Instance)
};

TEST(SkeletonDraw, OneQuadPerShownSlotTintedAndFaded) {
  test::TestGame game;
  game.add_room("rm_test", 0);
  game.start(0);
  NullRenderer r;
  PictureId box = r.create_picture(Image(8, 8));
  // Only box.png gets a picture, so a slot that needs another one has nothing to draw.
  SkeletonAsset a = parse_skeleton(test::kArmSkeleton, "arm.json", "", [&](const std::string& p) {
    return p == "box.png" ? box : kNoPictureId;  // "dot.png" is missing
  });
  auto d = create<obj_test_doll>(50, 60);
  Skeleton& s = set_skeleton(*d, a);
  s.set_slot_colour("slot1_1", 0x0000FF);  // red
  d->image_blend = 0x808080;
  d->image_alpha = 0.5;
  r.set_recording(true);
  EXPECT_TRUE(draw_skeleton_instance(r, *d));
  ASSERT_EQ(r.calls().size(), 1u);
  const DrawCall& c = r.calls()[0];
  EXPECT_EQ(c.op, "triangles");
  EXPECT_EQ(c.picture, box);
  // Two triangles of three vertices make the quad.
  EXPECT_EQ(c.vertices, 6);
  // The low byte is red: the slot's 0xFF scaled by the instance's 0x80 gives 0x80, and the slot's
  // zero green and blue stay zero.
  EXPECT_EQ(c.colour, 0x000080);
  EXPECT_TRUE(approx_eq(c.alpha, 0.5));

  r.clear_calls();
  s.set_slot_colour("slot1_1", 0xFFFFFF, 0);  // faded out: nothing to draw
  draw_skeleton_instance(r, *d);
  EXPECT_TRUE(r.calls().empty());
  auto plain = create<obj_test_doll>(0, 0);
  // No skeleton was set on this instance, so the call must report false.
  EXPECT_FALSE(draw_skeleton_instance(r, *plain));
}

}  // namespace
