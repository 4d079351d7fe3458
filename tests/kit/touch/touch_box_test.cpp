// A touchable keeps its hit area between frames: after every kind of change it must read
// what a fresh computation from its picture gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/touchable.h"
#include "platform/gfx/null_renderer.h"
#include "tests/support/game_fixture.h"

namespace {
using namespace tc;

// EXPECT_DOUBLE_EQ allows a few units in the last place, so rounding in a turn or scale does not
// fail the comparison.
void expect_same(const HitRect& kept, const HitRect& fresh) {
  EXPECT_DOUBLE_EQ(kept.left, fresh.left);
  EXPECT_DOUBLE_EQ(kept.top, fresh.top);
  EXPECT_DOUBLE_EQ(kept.right, fresh.right);
  EXPECT_DOUBLE_EQ(kept.bottom, fresh.bottom);
}

// The changes are applied one after another to the same touchable and are not undone, so each case
// starts from the state the earlier ones left.
TEST(TouchBox, KeptBoxFollowsEveryChangeOfPlacementAndPicture) {
  NullRenderer r;
  ScopedRenderer scoped(r);
  test::TestGame game;
  game.add_room("rm_a", 0);
  game.start(0);
  const PictureId wide = r.create_picture(Image(40, 10), 1, 20, 5);
  const PictureId tall = r.create_picture(Image(10, 60), 1, 5, 30);
  auto t = create<Touchable>(100, 100);
  t->sprite_index = wide;

  struct Change {
    std::string what;
    std::function<void(Touchable&)> apply;
  };
  // The order matters. The origin and touch box of `wide` are changed while it is the mask, since
  // it no longer decides the area otherwise, and `tall` is freed after the mask is gone, when it
  // decides again.
  const std::vector<Change> changes = {
      {"moves", [](Touchable& i) { i.x += 30; }},
      {"moves down", [](Touchable& i) { i.y -= 12.5; }},
      {"turns", [](Touchable& i) { i.image_angle = 90; }},
      {"scales", [](Touchable& i) { i.image_xscale = 2.5; }},
      {"flattens upside down", [](Touchable& i) { i.image_yscale = -0.5; }},
      {"changes picture", [&](Touchable& i) { i.sprite_index = tall; }},
      {"takes a mask", [&](Touchable& i) { i.mask_index = wide; }},
      {"its picture's origin moves", [&](Touchable&) { r.set_picture_origin(wide, 0, 0); }},
      {"its picture's touch box is set",
       [&](Touchable&) { r.set_touch_box(wide, -2, -2, 3, 3); }},
      {"loses the mask", [](Touchable& i) { i.mask_index = kNoPicture; }},
      {"its picture is freed", [&](Touchable&) { r.free_picture(tall); }},
  };
  expect_same(t->mt_bbox(), picture_hit_rect(wide, *t));
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // This read also makes the touchable hold a box from before the change. Without it, a kept box
    // that is never renewed could go unnoticed.
    const HitRect before = t->mt_bbox();
    c.apply(*t);
    // The mask goes before the sprite when one is set, and the fresh rectangle must be taken from
    // the same picture.
    const int pic = t->mask_index != kNoPicture ? t->mask_index : t->sprite_index;
    const HitRect fresh = picture_hit_rect(pic, *t);
    expect_same(t->mt_bbox(), fresh);
    EXPECT_FALSE(before.left == fresh.left && before.top == fresh.top &&
                 before.right == fresh.right && before.bottom == fresh.bottom)
        << "the change should have moved the box, or the case shows nothing";
  }
}

}  // namespace
