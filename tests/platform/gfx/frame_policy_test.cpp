// Which drawing reaches the backend under each frame policy, seen through the calls the
// NullRenderer records; and that what the game can see does not depend on the policy.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gfx/null_renderer.h"

namespace tc {
namespace {

// Drives a recording renderer through whole frames and tells, from the calls it has recorded and
// its drawn and skipped counters, when drawing is carried out and when it is put off or dropped.
// The fixture turns recording on and makes one picture; frame() then runs room drawing between
// begin_frame and begin_gui, and post drawing between begin_post_draw and present. A test sets a
// policy, draws, then asks for a frame with want_frame or reads a picture, and counts what
// arrived. Counting matches both operation and target, so painting into a surface is told apart
// from drawing into the frame.
int count(const NullRenderer& r, const std::string& op, SurfaceId target) {
  int n = 0;
  for (const DrawCall& c : r.calls()) n += c.op == op && c.target == target;
  return n;
}

class FramePolicyTest : public ::testing::Test {
 protected:
  FramePolicyTest() : r_(100, 100) {
    r_.set_recording(true);
    pic_ = r_.create_picture(Image(10, 10));
  }
  // One frame as the world's draw phases drive it.
  void frame(const std::function<void()>& room = {}, const std::function<void()>& post = {}) {
    r_.set_view(View{0, 0, 100, 100, 100, 100});
    r_.begin_frame(kBlack);
    if (room) room();
    r_.begin_gui();
    r_.begin_post_draw();
    if (post) post();
    r_.present();
  }
  // Only x varies, so two frames with the same x are made of equal calls; the on_change test needs
  // that to see a frame left out.
  void sprite_at(double x) {
    frame([&] { r_.draw_sprite(pic_, 0, x, 10); });
  }
  int frame_sprites() const { return count(r_, "sprite", r_.frame_surface()); }
  // Searches backwards for the newest recorded sprite, whatever its target, and gives -1 if there
  // is none. The tests compare the corner directly with the x they drew at, which works because
  // pic_ is drawn unscaled, unturned and with no origin set.
  double last_sprite_x() const {
    for (auto it = r_.calls().rbegin(); it != r_.calls().rend(); ++it)
      if (it->op == "sprite") return it->corner[0].x;
    return -1;
  }

  NullRenderer r_;
  PictureId pic_ = kNoPictureId;
};

TEST_F(FramePolicyTest, OnDemandDrawsNoFrameUntilItsPixelsAreAskedFor) {
  r_.set_frame_policy(FramePolicy::on_demand);
  for (int i = 0; i < 3; ++i) sprite_at(10);
  EXPECT_EQ(r_.calls().size(), 0u);
  EXPECT_EQ(r_.frames_drawn(), 0u);
  EXPECT_EQ(r_.frames_skipped(), 3u);

  // The request comes before the frame it is meant for. The three frames already skipped stay
  // skipped, so the drawn count goes to 1, not 4.
  r_.want_frame();
  sprite_at(20);
  EXPECT_EQ(frame_sprites(), 1);
  EXPECT_EQ(r_.frames_drawn(), 1u);
}

TEST_F(FramePolicyTest, OnDemandCopyOfTheFrameDrawsItsCallsSoFarWhenRead) {
  r_.set_frame_policy(FramePolicy::on_demand);
  PictureId copy = kNoPictureId;
  frame([&] { r_.draw_sprite(pic_, 0, 10, 10); },
        [&] {
          copy = r_.frame_to_picture();
          r_.draw_sprite(pic_, 0, 50, 50);
        });
  // A later frame goes by before the copy is read, so the copy has to hold on to the calls of its
  // own frame rather than use whatever was drawn last.
  sprite_at(30);
  EXPECT_NE(copy, kNoPictureId);
  EXPECT_EQ(r_.picture_width(copy), 100) << "its size is known at once";
  EXPECT_EQ(r_.calls().size(), 0u) << "nothing reads the copy yet";
  EXPECT_EQ(r_.frames_drawn(), 0u);
  EXPECT_EQ(r_.read_picture(copy).width, 100);
  ASSERT_EQ(frame_sprites(), 1) << "the copy needs the frame's pixels as they were";
  EXPECT_EQ(count(r_, "sprite", kNoSurface), 0) << "what came after the copy is left out";
  // Of the sprites at 10, 50 and 30, only the first came before the copy in the copy's own frame.
  EXPECT_DOUBLE_EQ(last_sprite_x(), 10);
}

TEST_F(FramePolicyTest, OnDemandCopyFreedUnreadNeverDrawsItsFrame) {
  r_.set_frame_policy(FramePolicy::on_demand);
  const SurfaceId keep = r_.create_surface(20, 20);
  PictureId copy = kNoPictureId, shown = r_.create_picture(Image(10, 10));
  frame([&] { r_.draw_sprite(shown, 0, 10, 10); }, [&] { copy = r_.frame_to_picture(); });
  // The picture is freed while the unread copy still depends on a frame that drew it; freeing the
  // copy then removes the last reason to draw that frame.
  r_.free_picture(shown);
  frame([&] { r_.free_picture(copy); });
  EXPECT_FALSE(r_.picture_exists(copy));
  frame([&] {
    r_.set_target(keep);
    r_.draw_sprite(pic_, 0, 3, 3);
    r_.reset_target();
  });
  r_.want_frame();
  sprite_at(40);
  EXPECT_EQ(frame_sprites(), 1) << "only the frame asked for";
  EXPECT_EQ(count(r_, "sprite", keep), 0) << "nothing shows the surface";
  EXPECT_DOUBLE_EQ(last_sprite_x(), 40);
  // Only pic_ is left, since both shown and copy were freed; the one surface is keep, as the
  // frame's own surface is not counted.
  EXPECT_EQ(r_.picture_count(), 1);
  EXPECT_EQ(r_.surface_count(), 1);
}

TEST_F(FramePolicyTest, OnDemandCopyFreedUnreadStillPaintsASurfaceThatStays) {
  // The cut's drawing painted a surface of the game's that is shown later: it must come.
  r_.set_frame_policy(FramePolicy::on_demand);
  const SurfaceId s = r_.create_surface(20, 20);
  r_.set_target(s);
  r_.draw_sprite(pic_, 0, 2, 2);
  r_.reset_target();
  PictureId cut = r_.picture_from_surface(s, 0, 0, 10, 10);
  r_.free_picture(cut);
  sprite_at(5);
  EXPECT_EQ(r_.calls().size(), 0u);
  r_.want_frame();
  // Showing s in a wanted frame brings out the sprite painted into it earlier, even though the cut
  // that first depended on it is gone.
  frame([&] { r_.draw_surface(s, 0, 0); });
  EXPECT_EQ(count(r_, "sprite", s), 1);
  EXPECT_EQ(count(r_, "surface", r_.frame_surface()), 1);
}

TEST_F(FramePolicyTest, WhatTheGameSeesIsTheSameUnderEveryPolicy) {
  for (FramePolicy p : {FramePolicy::every_frame, FramePolicy::on_change, FramePolicy::on_demand}) {
    SCOPED_TRACE(static_cast<int>(p));
    NullRenderer r(100, 100);
    r.set_frame_policy(p);
    PictureId a = r.create_picture(Image(10, 10));
    PictureId copy = kNoPictureId, between = kNoPictureId;
    // The view is 100 units wide but maps to 50 by 60 pixels, so the copy's size shows that it
    // follows the view's pixel size and not the 100 by 100 window.
    r.set_view(View{0, 0, 100, 100, 50, 60});
    r.begin_frame(kBlack);
    r.draw_sprite(a, 0, 1, 1);
    r.free_picture(a);
    EXPECT_FALSE(r.picture_exists(a)) << "freed at once, whenever the backend lets go of it";
    r.begin_gui();
    r.begin_post_draw();
    copy = r.frame_to_picture();
    r.present();
    // Taken after present and before another begin_frame, so it depends on the frame outliving its
    // own present.
    between = r.frame_to_picture();
    EXPECT_EQ(r.picture_width(copy), 50);
    EXPECT_EQ(r.picture_height(copy), 60);
    EXPECT_EQ(between != kNoPictureId, true) << "a frame without a direct window is kept";
    EXPECT_EQ(r.picture_count(), 2);
    EXPECT_EQ(r.surface_count(), 0);
  }
}

TEST_F(FramePolicyTest, OnChangeLeavesOutFramesEqualToTheLastAndRedrawsOnRequest) {
  r_.set_frame_policy(FramePolicy::on_change);
  // The first frame has no earlier one to equal, so it is drawn; the next two match it and are
  // skipped.
  sprite_at(10);
  sprite_at(10);
  sprite_at(10);
  EXPECT_EQ(r_.frames_drawn(), 1u);
  EXPECT_EQ(r_.frames_skipped(), 2u);
  sprite_at(11);
  EXPECT_EQ(r_.frames_drawn(), 2u) << "a frame that moved is drawn";
  r_.redraw();
  sprite_at(11);
  EXPECT_EQ(r_.frames_drawn(), 3u) << "a window that lost its picture is drawn again";
  EXPECT_EQ(frame_sprites(), 3);
}

TEST_F(FramePolicyTest, OnChangeSeesASurfaceDrawnIntoSinceTheLastFrame) {
  r_.set_frame_policy(FramePolicy::on_change);
  const SurfaceId s = r_.create_surface(20, 20);
  auto show = [&] { frame([&] { r_.draw_surface(s, 0, 0); }); };
  show();
  show();
  EXPECT_EQ(r_.frames_drawn(), 1u);
  ASSERT_TRUE(r_.set_target(s));
  r_.draw_sprite(pic_, 0, 0, 0);
  r_.reset_target();
  // The frame's own call is the same as before, so comparing calls alone would skip it. The
  // painting into s since then has to count as a change.
  show();
  EXPECT_EQ(r_.frames_drawn(), 2u) << "the same call shows other pixels";
  EXPECT_EQ(count(r_, "sprite", s), 1) << "the surface is painted before it is shown";
}

TEST_F(FramePolicyTest, OnDemandPaintsASurfaceOnlyWhenItsPixelsAreRead) {
  r_.set_frame_policy(FramePolicy::on_demand);
  const SurfaceId s = r_.create_surface(20, 20);
  // Painted afresh every frame and shown in frames nobody looks at.
  for (int i = 0; i < 5; ++i) {
    frame([&] {
      r_.set_target(s);
      r_.clear(kBlack, 0);
      r_.draw_sprite(pic_, 0, i, 0);
      r_.reset_target();
      r_.draw_surface(s, 0, 0);
    });
  }
  EXPECT_EQ(r_.calls().size(), 0u);
  PictureId cut = r_.picture_from_surface(s, 0, 0, 20, 20);
  EXPECT_NE(cut, kNoPictureId);
  EXPECT_EQ(r_.calls().size(), 0u) << "the cut waits until it is read";
  r_.read_picture(cut);
  // Each clear hid the painting before it: only the last frame's reaches the backend.
  EXPECT_EQ(count(r_, "sprite", s), 1);
  EXPECT_EQ(count(r_, "clear", s), 1);
  ASSERT_EQ(r_.calls().back().op, "sprite");
  // The loop's last pass had i = 4, so this sprite belongs to the final painting and follows its
  // clear.
  EXPECT_DOUBLE_EQ(r_.calls().back().corner[0].x, 4);
  EXPECT_EQ(frame_sprites() + count(r_, "surface", r_.frame_surface()), 0)
      << "the frames themselves stay undrawn";
}

TEST_F(FramePolicyTest, ASurfaceReadIntoAnotherPaintsBothInOrder) {
  r_.set_frame_policy(FramePolicy::on_demand);
  const SurfaceId a = r_.create_surface(20, 20), b = r_.create_surface(20, 20);
  r_.set_target(a);
  r_.draw_sprite(pic_, 0, 0, 0);
  r_.reset_target();
  r_.set_target(b);
  r_.draw_surface(a, 0, 0);
  r_.reset_target();
  // Reading b needs b's pixels, and those need a's, so one read has to bring out both paintings, a
  // first.
  r_.read_picture(r_.picture_from_surface(b, 0, 0, 20, 20));
  ASSERT_EQ(r_.calls().size(), 2u);
  EXPECT_EQ(r_.calls()[0].target, a);
  EXPECT_EQ(r_.calls()[1].target, b);
  EXPECT_EQ(r_.calls()[1].surface, a);
}

}  // namespace
}  // namespace tc
