// Real pixels through the GL backend, headless (SDL's offscreen driver on Mesa).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "platform/gfx/gl_renderer.h"
#include "platform/gfx/png.h"
#include "platform/runtime/log.h"

namespace tc {
namespace {

// Draws through a real GL context and compares the pixels read back with positions and colours
// worked out by hand. One renderer serves the whole suite, so a test that changes its shader,
// blend mode or display switches has to put them back for the tests after it. frame() runs a
// complete frame and returns the window as it stood before present. Coordinates grow right and
// down, and colours carry red in the lowest byte, so 0x0000FF is red and 0xFF0000 blue.
constexpr double kPi = 3.14159265358979323846;

struct Px {
  // Plain ints, because gtest prints byte-sized values as characters.
  int r, g, b, a;
};

Px px(const Image& img, int x, int y) {
  const uint8_t* p = img.at(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// The default alpha of 255 makes a fully opaque picture, which the blending test relies on.
Image solid(int w, int h, int r, int g, int b, int a = 255) {
  Image img(w, h);
  for (int i = 0; i < w * h; ++i) {
    img.rgba[i * 4] = static_cast<uint8_t>(r);
    img.rgba[i * 4 + 1] = static_cast<uint8_t>(g);
    img.rgba[i * 4 + 2] = static_cast<uint8_t>(b);
    img.rgba[i * 4 + 3] = static_cast<uint8_t>(a);
  }
  return img;
}

class Pixels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Held as a raw pointer so that TearDownTestSuite decides when the context goes, rather than
    // static destruction at exit. It may come back null; SetUp checks for that.
    gl_ = GlRenderer::create(GlOptions{100, 100, "test", true}).release();
  }
  static void TearDownTestSuite() {
    delete gl_;
    gl_ = nullptr;
  }
  void SetUp() override {
    // A failure here skips the test body, but gtest still runs TearDown, which is why that one
    // checks the pointer again.
    ASSERT_NE(gl_, nullptr) << "no headless GL 3.3 context";
    scope_ = std::make_unique<ScopedRenderer>(*gl_);
    white_ = gl_->create_picture(solid(10, 10, 255, 255, 255));
  }
  void TearDown() override {
    if (gl_) gl_->free_picture(white_);
    scope_.reset();
  }
  // One whole frame; returns the window as presented.
  Image frame(const std::function<void()>& room, View v = View{0, 0, 100, 100, 100, 100},
              const std::function<void()>& post = {}) {
    gl_->set_view(v);
    gl_->begin_frame(kBlack);
    room();
    gl_->begin_gui();
    gl_->begin_post_draw();
    if (post) post();
    // Read after the post drawing, so that it is included, and before present, because a back
    // buffer's contents are not defined once it has been swapped.
    Image img = gl_->read_window();
    gl_->present();
    return img;
  }

  // Static because gtest makes a new fixture object for each test while the context is shared.
  static GlRenderer* gl_;
  std::unique_ptr<ScopedRenderer> scope_;
  PictureId white_ = kNoPictureId;
};
GlRenderer* Pixels::gl_ = nullptr;

TEST_F(Pixels, TintedScaledRotatedSpriteLandsOnTheExpectedPixels) {
  PictureId bar = gl_->create_picture(solid(10, 4, 255, 255, 255), 1, 0, 0);
  // Three times as long, turned a quarter counter-clockwise: it now points up from (50, 50).
  Image img = frame([&] { gl_->draw_sprite(bar, 0, 50, 50, 3, 1, 90, 0x0000FF, 1); });
  // The bar is 10 * 3 = 30 long and 4 thick. Turned about its top left corner, its length runs up
  // from y = 50 to 20 and its thickness right from x = 50 to 54, so (52, 30) lies inside.
  Px in = px(img, 52, 30);
  EXPECT_EQ(in.r, 255);
  EXPECT_EQ(in.g, 0);
  EXPECT_EQ(in.b, 0);
  EXPECT_EQ(px(img, 52, 22).r, 255);
  EXPECT_EQ(px(img, 52, 17).r, 0);  // beyond 30 units
  EXPECT_EQ(px(img, 65, 52).r, 0);  // where it lay unturned
  EXPECT_EQ(px(img, 46, 30).r, 0);  // left of its width

  // Mirrored and half transparent: it reaches left, and blends over black.
  img = frame([&] { gl_->draw_sprite(bar, 0, 50, 50, -3, 1, 0, 0x00FF00, 0.5); });
  // A scale of -3 puts the bar from x = 20 to 50, and half of 255 over black gives about 128.
  EXPECT_NEAR(px(img, 30, 52).g, 128, 2);
  EXPECT_EQ(px(img, 30, 52).r, 0);
  EXPECT_EQ(px(img, 60, 52).g, 0);
  gl_->free_picture(bar);
}

TEST_F(Pixels, ClipShaderCutsAtTheRectangleInRoomUnitsAndWindowPixels) {
  // Room units: a camera at (100, 200), two pixels a unit.
  View v{100, 200, 50, 50, 100, 100};
  Image img = frame(
      [&] {
        gl_->set_shader(Shader::shd_rectCutOutSmooth);
        // At two pixels a unit from a camera at (100, 200), room x 110 to 130 lands on pixels (110
        // - 100) * 2 = 20 to 60, and y likewise. The sprite covers the whole 50 unit view, so a
        // black pixel can only come from the clip.
        gl_->set_uniform("v_rect", 110, 210, 130, 230);
        gl_->set_uniform("f_border", 1);
        gl_->draw_sprite(white_, 0, 100, 200, 5, 5);
        gl_->reset_shader();
      },
      v);
  EXPECT_EQ(px(img, 40, 40).r, 255);  // room (120, 220)
  EXPECT_EQ(px(img, 16, 40).r, 0);    // room (108, 220)
  EXPECT_EQ(px(img, 64, 40).r, 0);    // room (132, 220)
  EXPECT_EQ(px(img, 40, 64).r, 0);
  EXPECT_EQ(px(img, 23, 40).r, 255);  // 1.75 units inside: past the soft edge
  EXPECT_GT(px(img, 20, 40).r, 0);    // on the edge: softened, not cut
  EXPECT_LT(px(img, 20, 40).r, 255);

  // Window pixels, in the post-draw pass.
  img = frame([] {}, View{0, 0, 100, 100, 100, 100},
              [&] {
                gl_->set_shader(Shader::shd_rectCutOutSmooth);
                gl_->set_uniform("v_rect", 10, 10, 30, 30);
                gl_->set_uniform("f_border", 1);
                gl_->draw_sprite(white_, 0, 0, 0, 10, 10);
                gl_->reset_shader();
              });
  // The sprite fills the window, so only the rectangle from 10 to 30 decides: (40, 20) lies to its
  // right and (20, 5) above it.
  EXPECT_EQ(px(img, 20, 20).r, 255);
  EXPECT_EQ(px(img, 40, 20).r, 0);
  EXPECT_EQ(px(img, 20, 5).r, 0);
}

TEST_F(Pixels, HalfCircleGaugeFillsTheExpectedAngle) {
  // Probes on a circle of radius 30 around (50, 60), at angles swept from the left end.
  struct Case {
    double fill;                // radians
    std::vector<double> shown;  // degrees along the sweep that must show
    std::vector<double> hidden;
  };
  // The second and third cases stop at or just short of a quarter turn: 0.49 of pi is about 88
  // degrees, so 80 must show and 95 must not. No probe sits right on an edge, where rounding to
  // whole pixels could tip it.
  const Case cases[] = {
      {0, {}, {10, 90, 170}},
      {kPi / 2, {10, 80}, {100, 170}},
      {kPi * 0.49, {20, 80}, {95, 150}},
      {kPi, {10, 90, 170}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    Image img = frame([&] {
      gl_->set_shader(Shader::shd_progress_circle);
      gl_->set_uniform("u_cenTang", 50, 60, static_cast<float>(c.fill));
      gl_->draw_sprite(white_, 0, 0, 0, 10, 10);
      gl_->reset_shader();
    });
    // Turns degrees along the sweep into a pixel: 0 is the left end (20, 60), 90 the top (50, 30)
    // and 180 the right end (80, 60). Subtracting the sine goes up, as y grows downwards.
    auto probe = [&](double deg) {
      double a = deg * kPi / 180;
      int x = static_cast<int>(std::lround(50 - 30 * std::cos(a)));
      int y = static_cast<int>(std::lround(60 - 30 * std::sin(a)));
      return px(img, x, y).r;
    };
    for (double d : c.shown) EXPECT_EQ(probe(d), 255) << d;
    for (double d : c.hidden) EXPECT_EQ(probe(d), 0) << d;
  }
}

TEST_F(Pixels, DesaturationGivesGreyAndGlowFillTakesTheColour) {
  PictureId red = gl_->create_picture(solid(10, 10, 255, 0, 0));
  PictureId soft = gl_->create_picture(solid(10, 10, 10, 20, 30, 255));
  Image img = frame([&] {
    gl_->set_shader(Shader::shd_desaturateL);
    gl_->draw_sprite(red, 0, 0, 0, 2, 2);
    gl_->set_shader(Shader::shd_colf);
    gl_->draw_sprite(soft, 0, 50, 50, 2, 2, 0, rgb(0xED, 0xFF, 0x4A), 1);
    gl_->reset_shader();
  });
  Px grey = px(img, 10, 10);
  // Grey by perceived brightness: red weighs 0.299, and 255 * 0.299 is about 76. A plain average
  // would give 85.
  EXPECT_NEAR(grey.r, 76, 2);
  EXPECT_EQ(grey.r, grey.g);
  EXPECT_EQ(grey.g, grey.b);
  Px glow = px(img, 60, 60);
  // The picture's own 10, 20, 30 must leave no trace; the drawing colour replaces it completely.
  EXPECT_EQ(glow.r, 0xED);
  EXPECT_EQ(glow.g, 0xFF);
  EXPECT_EQ(glow.b, 0x4A);
  gl_->free_picture(red);
  gl_->free_picture(soft);
}

TEST_F(Pixels, HorizontalBlurSpreadsSidewaysOnly) {
  Image line = solid(21, 21, 0, 0, 0);
  // One red column in the middle of a black, opaque picture, so red found in another column was
  // put there by the blur.
  for (int y = 0; y < 21; ++y) line.at(10, y)[0] = 255;
  PictureId pic = gl_->create_picture(line);
  auto run = [&](float lvl) {
    return frame([&] {
      gl_->set_shader(Shader::shd_hrz_blur);
      gl_->set_uniform("blur_lvl", lvl);
      // One pixel as a fraction of the 21 pixel wide texture.
      gl_->set_uniform("pixel_size", 1.0f / 21);
      gl_->draw_sprite(pic, 0, 0, 0);
      gl_->reset_shader();
    });
  };
  Image sharp = run(0);
  EXPECT_EQ(px(sharp, 10, 10).r, 255);
  EXPECT_EQ(px(sharp, 12, 10).r, 0);
  Image blurred = run(4);
  EXPECT_LT(px(blurred, 10, 10).r, 255);
  EXPECT_GT(px(blurred, 12, 10).r, 0);
  // Columns 8 and 12 are both two away from the line, so an even blur gives them the same value.
  EXPECT_EQ(px(blurred, 12, 10).r, px(blurred, 8, 10).r);
  gl_->free_picture(pic);
}

TEST_F(Pixels, PrimitivesCarryPerVertexColourAndAlpha) {
  // Corners go top left, top right, bottom left, bottom right, as a strip needs for its two
  // triangles to fill the rectangle. Red on the left and blue on the right meet halfway at x = 50,
  // with about 128 of each.
  const Vertex strip[4] = {
      {10, 10, 0x0000FF, 1}, {90, 10, 0xFF0000, 1}, {10, 30, 0x0000FF, 1}, {90, 30, 0xFF0000, 1}};
  Image img = frame([&] {
    gl_->draw_triangles(Primitive::TriangleStrip, strip);
    gl_->fill_circle(50, 70, 10, 0x00FF00, 0.5);
    gl_->draw_line(10, 95, 90, 95, 3, kWhite);
    gl_->outline_rect(60, 40, 90, 60, kWhite, 1, 2);
  });
  EXPECT_GT(px(img, 12, 20).r, 240);  // red end
  EXPECT_GT(px(img, 88, 20).b, 240);  // blue end
  EXPECT_NEAR(px(img, 50, 20).r, 128, 6);
  EXPECT_NEAR(px(img, 50, 70).g, 128, 2);
  // The circle reaches from y = 60 to 80, so 58 is just above it. The line, 3 thick around y = 95,
  // ends at 96.5, which leaves row 98 black.
  EXPECT_EQ(px(img, 50, 58).g, 0);  // outside the circle
  EXPECT_EQ(px(img, 50, 95).r, 255);
  EXPECT_EQ(px(img, 50, 98).r, 0);
  EXPECT_EQ(px(img, 61, 50).r, 255);  // the outline's left side
  EXPECT_EQ(px(img, 75, 50).r, 0);    // its hollow middle
}

TEST_F(Pixels, TexturedStripSamplesTheChosenFrame) {
  Image two = solid(8, 4, 255, 0, 0);
  for (int y = 0; y < 4; ++y) {
    // Columns 4 to 7 are the second frame and become blue; the first stays red.
    for (int x = 4; x < 8; ++x) two.at(x, y)[0] = 0, two.at(x, y)[2] = 255;
  }
  PictureId pic = gl_->create_picture(two, 2);
  const Vertex quad[4] = {{0, 0, kWhite, 1, 0, 0},
                          {40, 0, kWhite, 1, 1, 0},
                          {0, 40, kWhite, 1, 0, 1},
                          {40, 40, kWhite, 1, 1, 1}};
  Image img = frame([&] { gl_->draw_triangles(Primitive::TriangleStrip, quad, pic, 1); });
  // The quad spans texture coordinates 0 to 1 with frame 1 chosen, so its middle has to come from
  // the blue half.
  EXPECT_EQ(px(img, 20, 20).b, 255);
  EXPECT_EQ(px(img, 20, 20).r, 0);
  gl_->free_picture(pic);
}

TEST_F(Pixels, SurfacesDrawCutAndKeepAlphaInCopyMode) {
  SurfaceId s = gl_->create_surface(20, 10);
  ASSERT_NE(s, kNoSurface);
  Image img = frame([&] {
    // The assertion returns only from this lambda, so the frame still runs to its end if it fails.
    ASSERT_TRUE(gl_->set_target(s));
    gl_->clear(0x0000FF, 1);
    gl_->fill_rect(10, 0, 20, 10, 0x00FF00);
    // Drawing has to go back to the frame before s is drawn, as s would otherwise be both source
    // and target.
    gl_->reset_target();
    gl_->draw_surface(s, 30, 40, 2, 2);
  });
  // Twice its size at (30, 40), the surface covers x from 30 to 70 and changes from red to green
  // at 50; 75 lies past its end.
  EXPECT_EQ(px(img, 35, 45).r, 255);
  EXPECT_EQ(px(img, 65, 45).g, 255);
  EXPECT_EQ(px(img, 75, 45).g, 0);

  // Cut the green half with its origin at the cut's centre.
  PictureId cut = gl_->picture_from_surface(s, 10, 0, 10, 10, 5, 5);
  Image pixels = gl_->read_picture(cut);
  ASSERT_EQ(pixels.width, 10);
  EXPECT_EQ(px(pixels, 0, 0).g, 255);
  EXPECT_EQ(px(pixels, 0, 0).r, 0);
  img = frame([&] { gl_->draw_sprite(cut, 0, 50, 50); });
  // Drawn at (50, 50) with its origin in the middle, the 10 pixel cut covers 45 to 55.
  EXPECT_EQ(px(img, 46, 46).g, 255);
  EXPECT_EQ(px(img, 56, 50).g, 0);

  // Copy keeping alpha: colour replaces, the surface's transparency stays.
  SurfaceId clear = gl_->create_surface(10, 10);
  frame([&] {
    gl_->set_target(clear);
    gl_->clear(kBlack, 0);
    // The surface starts at alpha 0 and a white, opaque sprite goes over it: the colour must
    // become 255 while the alpha stays 0. The blend mode is set back afterwards because it belongs
    // to the shared renderer.
    gl_->set_blend(Blend::CopyKeepAlpha);
    gl_->draw_sprite(white_, 0, 0, 0);
    gl_->set_blend(Blend::Normal);
    gl_->reset_target();
  });
  PictureId copy = gl_->picture_from_surface(clear, 0, 0, 10, 10);
  Px kept = px(gl_->read_picture(copy), 5, 5);
  EXPECT_EQ(kept.r, 255);
  EXPECT_EQ(kept.a, 0);
  for (PictureId p : {cut, copy}) gl_->free_picture(p);
  gl_->free_surface(s);
  gl_->free_surface(clear);
}

TEST_F(Pixels, FrameIsShownCentredWithBarsUnlessDisplayIsOff) {
  // A 50 x 100 viewport in the 100 x 100 window: bars of 25 pixels left and right.
  View v{0, 0, 50, 100, 50, 100};
  Image img = frame([&] { gl_->clear(0xFFFFFF, 1); }, v);
  // (100 - 50) / 2 = 25, so the frame covers x from 25 to 75. The clear runs while the frame is
  // the target, so it cannot colour the bars.
  EXPECT_EQ(px(img, 10, 50).r, 0);
  EXPECT_EQ(px(img, 30, 50).r, 255);
  EXPECT_EQ(px(img, 80, 50).r, 0);

  gl_->set_auto_present(false);
  img = frame([&] { gl_->clear(0xFFFFFF, 1); }, v);
  EXPECT_EQ(px(img, 30, 50).r, 0);
  // The game shows the frame itself, at a place of its own choosing.
  img = frame([&] { gl_->clear(0xFFFFFF, 1); }, v,
              [&] { gl_->draw_surface(gl_->frame_surface(), 50, 0); });
  // Drawn at x = 50 the frame covers 50 to 100. Had it also been shown centred, pixel 30 would be
  // white.
  EXPECT_EQ(px(img, 30, 50).r, 0);
  EXPECT_EQ(px(img, 60, 50).r, 255);
  gl_->set_auto_present(true);
}

TEST_F(Pixels, FrameCopyIsOpaqueOnItsBackground) {
  PictureId copy = kNoPictureId;
  frame(
      [&] {
        // The right half keeps alpha 0, so the copy has to combine it with the background; only
        // the left half is painted opaque.
        gl_->clear(kBlack, 0);
        gl_->fill_rect(0, 0, 50, 100, 0x0000FF, 1);
      },
      View{0, 0, 100, 100, 100, 100}, [&] { copy = gl_->frame_to_picture(kWhite, 50, 50); });
  ASSERT_NE(copy, kNoPictureId);
  Image pixels = gl_->read_picture(copy);
  Px left = px(pixels, 10, 50), right = px(pixels, 90, 50);
  EXPECT_EQ(left.r, 255);
  EXPECT_EQ(left.g, 0);
  EXPECT_EQ(left.a, 255);
  // Transparent frame pixels still come out opaque: the copy keeps the background's alpha.
  EXPECT_EQ(right.a, 255);
  // The last two arguments of frame_to_picture are the copy's origin.
  EXPECT_EQ(gl_->picture_info(copy)->xorigin, 50);
  gl_->free_picture(copy);
}

TEST_F(Pixels, DisplaySwitchedOffDuringTheFrameStillLeavesTheFrameToDraw) {
  View v{0, 0, 50, 100, 50, 100};
  Image img = frame(
      [&] {
        gl_->fill_rect(0, 0, 50, 100, 0x00FF00);
        gl_->set_auto_present(false);
      },
      v, [&] { gl_->draw_surface(gl_->frame_surface(), 50, 0); });
  gl_->set_auto_present(true);
  // The switch is thrown after the frame has begun, so it must still count when the room drawing
  // is done. The centred frame would have turned pixel 30 green.
  EXPECT_EQ(px(img, 30, 50).g, 0);
  EXPECT_EQ(px(img, 60, 50).g, 255);
}

TEST_F(Pixels, KeptFrameCanBeCopiedBetweenFrames) {
  gl_->set_keep_frame(true);
  frame([&] { gl_->fill_rect(0, 0, 100, 30, 0x0000FF); });
  // Keeping is needed while the frame is presented; switching it off afterwards does not throw
  // away the frame already kept, as the copy below shows.
  gl_->set_keep_frame(false);
  PictureId copy = gl_->frame_to_picture(kWhite);
  ASSERT_NE(copy, kNoPictureId);
  Image pixels = gl_->read_picture(copy);
  EXPECT_EQ(px(pixels, 50, 10).r, 255);
  EXPECT_EQ(px(pixels, 50, 60).r, 0);
  gl_->free_picture(copy);

  // Not kept: the shown frame is gone after present, and the copy says so.
  frame([&] { gl_->fill_rect(0, 0, 100, 30, 0x0000FF); });
  // Starts after the frame, so the one line counted is the refused copy's.
  LogCapture cap;
  EXPECT_EQ(gl_->frame_to_picture(kWhite), kNoPictureId);
  EXPECT_EQ(cap.lines().size(), 1u);
}

TEST_F(Pixels, MissingAndFreedPicturesDrawTheFallbackOrNothing) {
  gl_->set_files_root(::testing::TempDir());
  std::string path = ::testing::TempDir() + "/gfx_corrupt.png";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("\x89PNG\r\n\x1a\n\x00\x00garbage", f);
  std::fclose(f);
  LogCapture cap;
  PictureId bad = gl_->load_picture_or_fallback("gfx_corrupt.png");
  EXPECT_EQ(cap.lines().size(), 1u);
  PictureId freed = gl_->create_picture(solid(10, 10, 0, 255, 0));
  gl_->free_picture(freed);
  // The fallback's squares are 8 pixels wide, so (2, 2) is in the magenta one and (10, 2) in the
  // white one next to it. The freed picture would have covered 50 to 90 in green.
  Image img = frame([&] {
    gl_->draw_sprite(bad, 0, 0, 0);
    gl_->draw_sprite(freed, 0, 50, 50, 4, 4);
  });
  EXPECT_EQ(px(img, 2, 2).r, 255);  // magenta square of the checker
  EXPECT_EQ(px(img, 2, 2).g, 0);
  EXPECT_EQ(px(img, 10, 2).g, 255);  // white square
  EXPECT_EQ(px(img, 60, 60).g, 0);
  std::remove(path.c_str());
}

TEST_F(Pixels, SpritesOfOnePictureShareOneDrawCall) {
  frame([&] {
    // Position and angle change with every sprite while the picture, colour and alpha stay the
    // same, so differing places and angles must not split the call.
    for (int i = 0; i < 300; ++i)
      gl_->draw_sprite(white_, 0, i % 90, i / 4, 1, 1, i, 0xFF8040, 0.8);
  });
  // Clear and frame composition aside, the 300 sprites are one call.
  EXPECT_LE(gl_->last_frame_draw_calls(), 2);
}

// Fully opaque pictures are written without blending; whatever else asks for blending must
// still get it, in the order drawn.
TEST_F(Pixels, OpaquePicturesCoverButFadedAddedAndHoledOnesStillBlend) {
  PictureId red = gl_->create_picture(solid(100, 100, 255, 0, 0), 1, 0, 0);
  Image holed = solid(10, 10, 0, 0, 255);
  // Row 5, column 5, four bytes a pixel, plus 3 for alpha. Drawn at (50, 10), the hole lands on
  // (55, 15), where the red below has to show.
  holed.rgba[(5 * 10 + 5) * 4 + 3] = 0;  // one clear pixel makes it not opaque
  PictureId blue = gl_->create_picture(holed, 1, 0, 0);
  PictureId green = gl_->create_picture(solid(10, 10, 0, 255, 0), 1, 0, 0);
  Image img = frame([&] {
    gl_->draw_sprite(red, 0, 0, 0);
    gl_->draw_sprite(green, 0, 10, 10);                          // covers
    gl_->draw_sprite(green, 0, 30, 10, 1, 1, 0, kWhite, 0.5);   // faded: blends with red
    gl_->draw_sprite(blue, 0, 50, 10);                           // its hole shows red
    gl_->draw_sprite(green, 0, 70, 10);                          // opaque, then over it...
    gl_->draw_sprite(blue, 0, 70, 10, 1, 1, 0, kWhite, 0.5);    // ...a faded one, in order
    gl_->set_blend(Blend::Add);
    gl_->draw_sprite(green, 0, 10, 30);                          // adds to red
    gl_->set_blend(Blend::Normal);
    gl_->draw_sprite(green, 0, 30, 30, 1, 1, 0, 0x0000FF);      // tinted, still opaque
    gl_->fill_rect(50, 30, 60, 40, 0x00FF00);                    // a plain fill covers
    gl_->fill_rect(70, 30, 80, 40, 0x00FF00, 0.5);               // a faded one blends
  });
  // Two steps either way allow for rounding when halves are blended.
  auto is = [&](int x, int y, int r, int g, int b) {
    const Px p = px(img, x, y);
    EXPECT_NEAR(p.r, r, 2) << x << "," << y;
    EXPECT_NEAR(p.g, g, 2) << x << "," << y;
    EXPECT_NEAR(p.b, b, 2) << x << "," << y;
  };
  is(12, 12, 0, 255, 0);
  is(32, 12, 128, 128, 0);
  is(52, 12, 0, 0, 255);
  is(55, 15, 255, 0, 0);
  // Half blue over green. If opaque pictures were drawn out of turn, after the faded ones, this
  // would be pure green.
  is(72, 12, 0, 128, 128);
  is(12, 32, 255, 255, 0);
  // A red tint leaves nothing of a green picture, so it comes out black; it is still opaque and
  // has to hide the red below.
  is(32, 32, 0, 0, 0);
  is(55, 35, 0, 255, 0);
  is(75, 35, 128, 128, 0);
  is(90, 90, 255, 0, 0);
  gl_->free_picture(red);
  gl_->free_picture(blue);
  gl_->free_picture(green);
}

TEST_F(Pixels, ScreenshotWritesThePresentedFrame) {
  gl_->set_keep_presented(true);
  frame([&] { gl_->fill_rect(0, 0, 100, 50, 0x00FF00); });
  // Switched off once the frame has been presented, and the screenshot below still finds that
  // frame.
  gl_->set_keep_presented(false);
  std::string path = ::testing::TempDir() + "/gfx_shot.png";
  ASSERT_TRUE(gl_->write_screenshot(path));
  Image back;
  std::string why;
  ASSERT_TRUE(decode_image_file(path, back, why)) << why;
  EXPECT_EQ(back.width, 100);
  // Only the top half was filled, so the pair of probes also shows that the file is not written
  // upside down.
  EXPECT_EQ(px(back, 50, 10).g, 255);
  EXPECT_EQ(px(back, 50, 90).g, 0);
  std::remove(path.c_str());
}

TEST_F(Pixels, ZeroSizedSurfaceAndLostSurfacesAreHarmless) {
  LogCapture cap;
  EXPECT_EQ(gl_->create_surface(0, 50), kNoSurface);
  EXPECT_EQ(cap.lines().size(), 1u);
  SurfaceId s = gl_->create_surface(10, 10);
  gl_->lose_surfaces();
  EXPECT_FALSE(gl_->surface_exists(s));
  Image img = frame([&] {
    // The refused target leaves the frame as the target, so the white rectangle below still lands
    // in it, and drawing the lost surface does not disturb it.
    EXPECT_FALSE(gl_->set_target(s));
    gl_->draw_surface(s, 0, 0);
    gl_->fill_rect(0, 0, 10, 10, kWhite);
  });
  EXPECT_EQ(px(img, 5, 5).r, 255);
}

}  // namespace
}  // namespace tc
