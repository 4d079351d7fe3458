// What drawing calls resolve to, recorded by the NullRenderer, and the view transform.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/null_renderer.h"
#include "platform/gfx/view.h"

namespace tc {
namespace {

::testing::AssertionResult near_point(Point got, double x, double y) {
  // The tolerance absorbs rounding from the rotation's sine and cosine. A failure prints both
  // points.
  if (std::abs(got.x - x) < 1e-6 && std::abs(got.y - y) < 1e-6) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << got.x << ", " << got.y << ") vs (" << x << ", " << y << ")";
}

class DrawingTest : public ::testing::Test {
 protected:
  // Recording is switched on before anything is drawn, as the tests judge drawing by what calls()
  // holds.
  void SetUp() override {
    r_.set_recording(true);
    // Three frames of 10 x 4 pixels, origin at (2, 1).
    pic_ = r_.create_picture(Image(30, 4), 3, 2, 1);
  }
  NullRenderer r_;
  PictureId pic_ = kNoPictureId;
};

// Corner 0 is the frame's own top-left and corner 2 its bottom-right, wherever they land. Under
// mirroring or rotation, corner 0 may therefore lie to the right of or below corner 2.
TEST_F(DrawingTest, SpriteCornersFollowOriginScaleMirrorAndAngle) {
  struct Case {
    double xs, ys, angle;
    Point tl, br;  // where the frame's top-left and bottom-right corners land
  };
  // From the origin (2, 1) the corners lie at (-2, -1) and (8, 3). Scale 2, 3 gives 100 - 4 = 96
  // and 200 - 3 = 197, then 100 + 16 = 116 and 200 + 9 = 209. A turn of 90 degrees takes (x, y) to
  // (y, -x), so (-2, -1) becomes (-1, 2) and lands at (99, 202).
  const Case cases[] = {
      {1, 1, 0, {98, 199}, {108, 203}},
      {2, 3, 0, {96, 197}, {116, 209}},
      {-1, 1, 0, {102, 199}, {92, 203}},  // mirrored about the origin
      {1, -1, 0, {98, 201}, {108, 197}},
      {1, 1, 90, {99, 202}, {103, 192}},  // counter-clockwise with y down
      {1, 1, 180, {102, 201}, {92, 197}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.xs << " " << c.ys << " " << c.angle);
    r_.clear_calls();
    r_.draw_sprite(pic_, 0, 100, 200, c.xs, c.ys, c.angle, 0x0000FF, 0.5);
    ASSERT_EQ(r_.calls().size(), 1u);
    const DrawCall& d = r_.calls()[0];
    EXPECT_TRUE(near_point(d.corner[0], c.tl.x, c.tl.y));
    EXPECT_TRUE(near_point(d.corner[2], c.br.x, c.br.y));
    EXPECT_EQ(d.colour, 0x0000FF);
    EXPECT_EQ(d.alpha, 0.5);
  }
}

TEST_F(DrawingTest, FrameIndexWrapsBothWays) {
  // The picture has three frames. The index is rounded down and then wrapped: -3.5 becomes -4,
  // which wraps to 2. Rounding towards zero would give -3 and so frame 0.
  const std::pair<double, int> cases[] = {{0, 0}, {1.9, 1}, {3, 0}, {4.2, 1}, {-1, 2}, {-3.5, 2}};
  for (auto [frame, want] : cases) {
    r_.clear_calls();
    r_.draw_sprite(pic_, frame, 0, 0);
    ASSERT_EQ(r_.calls().size(), 1u);
    EXPECT_EQ(r_.calls()[0].frame, want) << frame;
  }
}

TEST_F(DrawingTest, AbsentPicturesAndFreedOnesDrawNothing) {
  PictureId gone = r_.create_picture(Image(4, 4));
  r_.free_picture(gone);
  const Vertex tri[3] = {{0, 0}, {1, 0}, {0, 1}};
  r_.draw_sprite(gone, 0, 0, 0);
  r_.draw_sprite(kNoPictureId, 0, 0, 0);
  r_.draw_sprite_part(gone, 0, 0, 0, 2, 2, 0, 0);
  r_.draw_sprite_stretched(gone, 0, 0, 0, 10, 10);
  // Triangles can also be drawn with no picture at all, but naming a freed one must drop the call,
  // not draw them plain.
  r_.draw_triangles(Primitive::TriangleList, tri, gone);
  r_.draw_surface(kNoSurface, 0, 0);
  EXPECT_TRUE(r_.calls().empty());
}

// The nine pieces are recorded from the top-left one to the bottom-right one, so the first and
// last calls are enough to pin down the borders.
TEST_F(DrawingTest, NineSliceKeepsBordersAndStretchesTheMiddle) {
  PictureId panel = r_.create_picture(Image(30, 40));
  // The bottom border is 20 and the others 10. In a 100 x 60 target the last piece starts at 100 -
  // 10 = 90 and 60 - 20 = 40, and the 10 x 10 middle of the picture is stretched to 80 x 30.
  r_.set_nine_slice(panel, Slice{10, 10, 10, 20});
  r_.draw_sprite_stretched(panel, 0, 0, 0, 100, 60);
  ASSERT_EQ(r_.calls().size(), 9u);
  const DrawCall& first = r_.calls().front();
  const DrawCall& last = r_.calls().back();
  EXPECT_TRUE(near_point(first.corner[2], 10, 10));
  EXPECT_TRUE(near_point(last.corner[0], 90, 40));
  EXPECT_TRUE(near_point(last.corner[2], 100, 60));

  r_.clear_calls();
  // An empty Slice turns slicing off again: one quad covers the target, ending at 5 + 100 and 5 +
  // 60.
  r_.set_nine_slice(panel, Slice{});
  r_.draw_sprite_stretched(panel, 0, 5, 5, 100, 60);
  ASSERT_EQ(r_.calls().size(), 1u);
  EXPECT_TRUE(near_point(r_.calls()[0].corner[2], 105, 65));
}

TEST_F(DrawingTest, PartIsClippedToTheFrame) {
  // The position is that of the part's own top-left corner; the picture's origin (2, 1) plays no
  // role here.
  r_.draw_sprite_part(pic_, 0, -2, 1, 20, 2, 50, 50, 2, 2);
  ASSERT_EQ(r_.calls().size(), 1u);
  // Two columns were cut off at the left: the drawn part starts 4 units right.
  EXPECT_TRUE(near_point(r_.calls()[0].corner[0], 54, 50));
  // The right side is cut as well: the 20 columns asked for shrink to the frame's 10, so the part
  // ends at 54 + 10 x 2 = 74. The two rows fit and give 50 + 2 x 2 = 54.
  EXPECT_TRUE(near_point(r_.calls()[0].corner[2], 74, 54));
}

TEST_F(DrawingTest, TriangleListsDropAnIncompleteTail) {
  std::vector<Vertex> v(7);
  r_.draw_triangles(Primitive::TriangleList, v);
  // Two vertices make no triangle, so this strip must record no call at all.
  r_.draw_triangles(Primitive::TriangleStrip, std::span(v).first(2));
  ASSERT_EQ(r_.calls().size(), 1u);
  // Seven vertices hold two whole triangles; the seventh is dropped.
  EXPECT_EQ(r_.calls()[0].vertices, 6);
}

TEST_F(DrawingTest, StateTravelsWithEachCall) {
  r_.set_blend(Blend::Add);
  r_.set_shader(Shader::shd_rectCutOutSmooth);
  r_.set_uniform("v_rect", 1, 2, 3, 4);
  r_.draw_sprite(pic_, 0, 0, 0);
  r_.reset_shader();
  r_.set_uniform("f_border", 9);  // no shader: ignored
  // The shader was reset after the sprite was drawn, yet the call must still show it: state is
  // copied into the call when it is made, not looked up later.
  const DrawCall& d = r_.calls().back();
  EXPECT_EQ(d.blend, Blend::Add);
  EXPECT_EQ(d.shader, Shader::shd_rectCutOutSmooth);
  // A uniform belongs to its shader and keeps its value after reset_shader. The null check must
  // stop the test before the next line indexes the result.
  ASSERT_NE(r_.uniform(Shader::shd_rectCutOutSmooth, "v_rect"), nullptr);
  EXPECT_EQ(r_.uniform(Shader::shd_rectCutOutSmooth, "v_rect")[3], 4);
  EXPECT_EQ(r_.uniform(Shader::none, "f_border"), nullptr);
}

TEST_F(DrawingTest, PhasesTargetFrameThenWindow) {
  r_.set_window_size(200, 100);
  // The port is 80 wide in a window of 200, so the bars are (200 - 80) / 2 = 60 wide and the
  // frame's left edge is expected at x = 60. The heights match, hence y = 0.
  r_.set_view(View{0, 0, 80, 100, 80, 100});
  r_.begin_frame();
  r_.draw_sprite(pic_, 0, 0, 0);
  r_.begin_post_draw();
  ASSERT_GE(r_.calls().size(), 3u);
  EXPECT_EQ(r_.calls()[1].target, r_.frame_surface());
  // Automatic display: the frame goes to the window between the bars.
  const DrawCall& shown = r_.calls().back();
  EXPECT_EQ(shown.op, "surface");
  EXPECT_EQ(shown.target, kNoSurface);
  EXPECT_TRUE(near_point(shown.corner[0], 60, 0));
  EXPECT_EQ(shown.blend, Blend::Copy);

  r_.clear_calls();
  // With automatic display off, begin_post_draw must leave the window alone, so no surface call
  // may appear.
  r_.set_auto_present(false);
  r_.begin_frame();
  r_.begin_post_draw();
  for (const DrawCall& c : r_.calls()) EXPECT_NE(c.op, "surface");
}

TEST_F(DrawingTest, TextIsPlacedByItsAlignmentAndReusedAcrossFrames) {
  FontId big = r_.create_font(24, true);
  r_.set_font(big);
  double w = r_.text_width("x: 10#y: 20");
  double h = r_.text_height("x: 10#y: 20");
  // With zero sizes the three alignments would expect the same corner and the cases below would
  // prove nothing.
  ASSERT_GT(w, 0);
  EXPECT_GT(h, r_.text_height("x: 10"));  // "#" broke the line
  struct Case {
    HAlign ha;
    VAlign va;
    double left, top;
  };
  const Case cases[] = {{HAlign::Left, VAlign::Top, 100, 50},
                        {HAlign::Centre, VAlign::Middle, 100 - w / 2, 50 - h / 2},
                        {HAlign::Right, VAlign::Bottom, 100 - w, 50 - h}};
  // Counted before the first draw_text, so that any picture it makes for itself would show up as a
  // difference.
  int pictures = r_.picture_count();
  for (const Case& c : cases) {
    r_.clear_calls();
    r_.set_text_align(c.ha, c.va);
    r_.draw_text(100, 50, "x: 10#y: 20");
    r_.draw_text(100, 50, "x: 10#y: 20");
    ASSERT_EQ(r_.calls().size(), 2u);
    // Drawing the same text again must reuse the picture made for it, not build another.
    EXPECT_EQ(r_.calls()[0].picture, r_.calls()[1].picture);
    EXPECT_TRUE(near_point(r_.calls()[0].corner[0], c.left, c.top));
  }
  // draw_text's own pictures are not the game's to count or free.
  EXPECT_EQ(r_.picture_count(), pictures);
  // An id that no font has selects the default font instead of keeping the previous one.
  r_.set_font(99);
  EXPECT_EQ(r_.font(), kDefaultFont);
}

TEST(ViewTransform, MapsRoomAndWindowBothWaysAcrossTheBars) {
  // A 576 x 1024 area shown at 1.5 pixels a unit in a window wider than the viewport.
  ViewTransform t(View{-0.5, 0, 576, 1024, 864, 1536}, 1000, 1536);
  // The port is 864 wide, so the left bar is (1000 - 864) / 2 = 68. Its height equals the
  // window's, which leaves no bar above.
  EXPECT_DOUBLE_EQ(t.offset_x(), 68);
  EXPECT_DOUBLE_EQ(t.offset_y(), 0);
  // The view starts at -0.5, so x is (287.5 + 0.5) x 1.5 + 68 = 500, and y is 512 x 1.5 = 768.
  Point c = t.room_to_window(287.5, 512);
  EXPECT_DOUBLE_EQ(c.x, 500);
  EXPECT_DOUBLE_EQ(c.y, 768);
  Point back = t.window_to_room(c.x, c.y);
  EXPECT_DOUBLE_EQ(back.x, 287.5);
  EXPECT_DOUBLE_EQ(back.y, 512);
  EXPECT_TRUE(t.in_port(68, 0));
  EXPECT_FALSE(t.in_port(67, 10));
  // The right edge is exclusive: the port covers 68 up to but not including 68 + 864 = 932.
  EXPECT_FALSE(t.in_port(932, 10));
  EXPECT_DOUBLE_EQ(t.window_to_room(68, 0).x, -0.5);
}

}  // namespace
}  // namespace tc
