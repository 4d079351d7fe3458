// Frames left undrawn headless still give their real pixels when something reads them:
// the window between frames (a screenshot) and a copy of the frame, through the GL backend.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gfx/gl_renderer.h"

namespace tc {
namespace {

Image solid(int w, int h, int r, int g, int b) {
  Image img(w, h);
  for (int i = 0; i < w * h; ++i) {
    img.rgba[i * 4] = static_cast<uint8_t>(r);
    img.rgba[i * 4 + 1] = static_cast<uint8_t>(g);
    img.rgba[i * 4 + 2] = static_cast<uint8_t>(b);
    img.rgba[i * 4 + 3] = 255;
  }
  return img;
}

int red_at(const Image& img, int x, int y) { return img.at(x, y)[0]; }
int green_at(const Image& img, int x, int y) { return img.at(x, y)[1]; }

class FramePixels : public ::testing::Test {
 protected:
  void SetUp() override {
    gl_ = GlRenderer::create(GlOptions{100, 100, "test", true});
    ASSERT_NE(gl_, nullptr) << "no headless GL 3.3 context";
    gl_->set_frame_policy(FramePolicy::on_demand);
    red_ = gl_->create_picture(solid(10, 10, 255, 0, 0));
    green_ = gl_->create_picture(solid(10, 10, 0, 255, 0));
  }
  void frame(const std::function<void()>& room, const std::function<void()>& post = {}) {
    gl_->set_view(View{0, 0, 100, 100, 100, 100});
    gl_->begin_frame(kBlack);
    room();
    gl_->begin_gui();
    gl_->begin_post_draw();
    if (post) post();
    gl_->present();
  }
  std::unique_ptr<GlRenderer> gl_;
  PictureId red_ = kNoPictureId, green_ = kNoPictureId;
};

TEST_F(FramePixels, TheLastFrameIsDrawnFromItsRecordWhenTheWindowIsRead) {
  // The red square moves on; only where it ended counts.
  for (int x = 0; x <= 50; x += 10) frame([&] { gl_->draw_sprite(red_, 0, x, 40); });
  EXPECT_EQ(gl_->frames_drawn(), 0u);
  Image img = gl_->read_window();
  ASSERT_FALSE(img.empty());
  EXPECT_GT(red_at(img, 55, 45), 200);
  EXPECT_LT(red_at(img, 5, 45), 50);
}

TEST_F(FramePixels, ASurfacePaintedOnlyWhenShownHoldsItsLastPainting) {
  const SurfaceId s = gl_->create_surface(10, 10);
  for (PictureId p : {red_, green_}) {
    frame([&] {
      gl_->set_target(s);
      gl_->clear(kBlack, 0);
      gl_->draw_sprite(p, 0, 0, 0);
      gl_->reset_target();
      gl_->draw_surface(s, 20, 20);
    });
  }
  Image img = gl_->read_window();
  EXPECT_GT(green_at(img, 25, 25), 200);
  EXPECT_LT(red_at(img, 25, 25), 50);
}

TEST_F(FramePixels, ACopyOfTheFrameHasItsPixels) {
  PictureId copy = kNoPictureId;
  frame([&] { gl_->draw_sprite(green_, 0, 30, 30); }, [&] { copy = gl_->frame_to_picture(); });
  Image img = gl_->read_picture(copy);
  ASSERT_EQ(img.width, 100);
  EXPECT_GT(green_at(img, 35, 35), 200);
  EXPECT_LT(green_at(img, 5, 5), 50);
}

TEST_F(FramePixels, ACopyReadLaterHasThePixelsOfItsFrame) {
  // Its picture is made only when first drawn, and freed before the copy is read.
  int made = 0;
  PictureId later = gl_->create_picture_later(10, 10, 1, [&](Image& out) {
    ++made;
    out = solid(10, 10, 0, 255, 0);
    return true;
  });
  const SurfaceId s = gl_->create_surface(10, 10);
  PictureId copy = kNoPictureId, cut = kNoPictureId;
  frame(
      [&] {
        gl_->set_target(s);
        gl_->clear(kBlack, 1);
        gl_->draw_sprite(later, 0, 0, 0);
        gl_->reset_target();
        gl_->draw_sprite(later, 0, 30, 30);
      },
      [&] {
        copy = gl_->frame_to_picture();
        cut = gl_->picture_from_surface(s, 0, 0, 10, 10);
      });
  gl_->free_picture(later);
  for (int i = 0; i < 3; ++i) {
    frame([&] {
      gl_->set_target(s);
      gl_->clear(kBlack, 1);
      gl_->draw_sprite(red_, 0, 0, 0);
      gl_->reset_target();
      gl_->draw_sprite(red_, 0, 30, 30);
    });
  }
  EXPECT_EQ(made, 0) << "nothing was drawn yet";
  Image img = gl_->read_picture(copy);
  ASSERT_EQ(img.width, 100);
  EXPECT_GT(green_at(img, 35, 35), 200);
  EXPECT_LT(red_at(img, 35, 35), 50);
  Image part = gl_->read_picture(cut);
  ASSERT_EQ(part.width, 10);
  EXPECT_GT(green_at(part, 5, 5), 200);
  EXPECT_EQ(made, 1);
  // The surface itself went on to its later painting.
  frame([&] { gl_->draw_surface(s, 60, 60); });
  Image now = gl_->read_window();
  EXPECT_GT(red_at(now, 65, 65), 200);
}

TEST_F(FramePixels, ACopyFreedInTheFrameThatShowsItStillShowsInThatFrame) {
  // A snapshot shown one last time and let go in the same frame: the frame's record still
  // draws it when the window is read afterwards.
  PictureId copy = kNoPictureId;
  frame([&] { gl_->draw_sprite(green_, 0, 0, 0); }, [&] { copy = gl_->frame_to_picture(); });
  frame([&] { gl_->draw_sprite(red_, 0, 20, 20); },
        [&] {
          gl_->draw_sprite(copy, 0, 50, 50);
          gl_->free_picture(copy);
        });
  EXPECT_FALSE(gl_->picture_exists(copy));
  Image img = gl_->read_window();
  EXPECT_GT(green_at(img, 55, 55), 200) << "the copy's own pixels";
  EXPECT_LT(green_at(img, 85, 85), 50);
  EXPECT_GT(red_at(img, 25, 25), 200);
  frame([] {});
  frame([] {});
  EXPECT_LT(green_at(gl_->read_window(), 55, 55), 50) << "gone with the frames that drew it";
}

}  // namespace
}  // namespace tc
