// Picture and surface bookkeeping without a GL context.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/gfx/null_renderer.h"
#include "platform/gfx/png.h"
#include "platform/runtime/log.h"

namespace fs = std::filesystem;

namespace tc {
namespace {

// Checks how pictures and surfaces are kept: ids, sizes, frames, origins, touch boxes, cuts, loss,
// and loading from disk. The fixture writes a 12 by 5 strip whose byte i holds the value i, so a
// test can work out any pixel, and makes its temporary folder the renderer's files root. The
// derived fixture does the same and then sets a frame policy, so that file errors are tested both
// when pixels are decoded at once and when decoding may wait. Refusals are checked by capturing
// the log around the failing call and counting its lines.
class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test processes running side by side from deleting
    // each other's files in TearDown.
    root_ = fs::path(::testing::TempDir()) / ("gfx_pictures_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "UI");
    r_.set_files_root(root_.string());
    Image strip(12, 5);
    // The strip has 12 * 5 * 4 = 240 bytes, so no value wraps; in the top row the red byte of
    // column x is 4 * x.
    for (size_t i = 0; i < strip.rgba.size(); ++i) strip.rgba[i] = static_cast<uint8_t>(i);
    ASSERT_TRUE(write_png((root_ / "UI/strip.png").string(), strip));
  }
  void TearDown() override { fs::remove_all(root_); }
  void write_file(const std::string& name, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is loaded. Writing a std::string in binary mode keeps zero bytes and line ends as
    // given.
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }

  fs::path root_;
  NullRenderer r_;
};

TEST_F(PicturesTest, StripLoadsAsFramesWithSizesAndDefaultTouchBox) {
  // Three frames of a 12 pixel strip are 12 / 3 = 4 pixels wide each; the height is not divided.
  PictureId id = r_.load_picture("UI/strip.png", 3);
  ASSERT_NE(id, kNoPictureId);
  EXPECT_EQ(r_.picture_width(id), 4);
  EXPECT_EQ(r_.picture_height(id), 5);
  EXPECT_EQ(r_.picture_frames(id), 3);
  Box b = r_.touch_box(id);
  EXPECT_EQ(b.right - b.left, 4);
  EXPECT_EQ(b.bottom - b.top, 5);
  // The second frame's pixels come from columns 4..7 of the strip.
  Image f1 = r_.read_picture(id, 1);
  ASSERT_EQ(f1.width, 4);
  EXPECT_EQ(f1.at(0, 0)[0], static_cast<uint8_t>(4 * 4));
}

class PicturesUnderPolicy : public PicturesTest,
                            public ::testing::WithParamInterface<FramePolicy> {
 protected:
  void SetUp() override {
    // The base set-up runs first, and the policy is set before a test loads anything, so every
    // load in the test happens under it.
    PicturesTest::SetUp();
    r_.set_frame_policy(GetParam());
  }
};

TEST_P(PicturesUnderPolicy, BadFilesAndPathsFailWithOneLineAndFallBack) {
  Image good(8, 8);
  ASSERT_TRUE(write_png((root_ / "good.png").string(), good));
  std::ifstream in(root_ / "good.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  write_file("truncated.png", bytes.substr(0, bytes.size() / 2));
  write_file("corrupt.png", "\x89PNG\r\n\x1a\nthis is not a picture at all");
  write_file("empty.png", "");
  // A fuzzer's find: an empty data chunk first made the decoder copy from a null buffer.
  write_file("empty_chunk.png", bytes.substr(0, 33) + std::string("\0\0\0\0IDAT\0\0\0\0", 12) +
                                    bytes.substr(33));
  // The empty chunk goes in at byte 33, right after the 8 byte signature and the 25 byte header
  // chunk, so it comes before the real data. The path cases climb with "..", also in the middle of
  // a path, or start at the file system's root.
  const char* cases[] = {"missing.png",    "truncated.png",   "corrupt.png", "empty.png",
                         "empty_chunk.png", "../outside.png", "UI/../strip.png", "/etc/passwd",
                         ""};
  for (const char* file : cases) {
    SCOPED_TRACE(file);
    LogCapture cap;
    int before = r_.picture_count();
    EXPECT_EQ(r_.load_picture(file), kNoPictureId);
    // Counted before the fallback load below, which runs under the same capture. Under on_demand
    // too, the refusal has to come from load_picture itself and not from a later read.
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(r_.load_picture_or_fallback(file), r_.fallback_picture());
    // Neither the failed load nor the fallback may leave an entry behind; the fallback picture is
    // not part of this count.
    EXPECT_EQ(r_.picture_count(), before);
  }
}

// Fuzzers' finds: the decoder takes a file whose image data is whole whatever follows it (no
// end chunk, a damaged one, a damaged empty data chunk after the data), so loading does too,
// under every policy.
TEST_P(PicturesUnderPolicy, WhateverFollowsWholeImageDataDoesNotMatter) {
  Image good(8, 8);
  ASSERT_TRUE(write_png((root_ / "good.png").string(), good));
  std::ifstream in(root_ / "good.png", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // A PNG closes with a 12 byte end chunk: length, type and checksum of 4 bytes each, so the type
  // begins 8 bytes from the end. If that did not hold, the cut below would take away image data.
  ASSERT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND");
  const std::string body = bytes.substr(0, bytes.size() - 12);
  write_file("no_end.png", body);
  // The length 12 is passed because the literal starts with zero bytes; without it the string
  // would end before its first character.
  write_file("bad_end.png", body + std::string("\0\0\0\0IEND\0\0\0\0", 12));
  write_file("bad_empty_data.png", body + std::string("\0\0\0\0IDAT\0\0\0\0", 12));
  for (const char* file : {"no_end.png", "bad_end.png", "bad_empty_data.png"}) {
    SCOPED_TRACE(file);
    const PictureId id = r_.load_picture(file);
    ASSERT_NE(id, kNoPictureId);
    EXPECT_EQ(r_.picture_width(id), 8);
    // Reading forces the decoding that on_demand puts off, so the file must be accepted by the
    // decoder as well as by the load.
    EXPECT_EQ(r_.read_picture(id).width, 8);
  }
}

INSTANTIATE_TEST_SUITE_P(Policies, PicturesUnderPolicy,
                         ::testing::Values(FramePolicy::every_frame, FramePolicy::on_demand),
                         [](const auto& info) {
                           // The names become part of the test names, which may hold only letters,
                           // digits and underscores.
                           return info.param == FramePolicy::on_demand ? "on_demand" : "at_once";
                         });

// Headless, a picture's pixels are decoded only when a drawn frame or a reader needs them;
// everything else about it is known from the file's header at once.
TEST_F(PicturesTest, OnDemandPicturesAreDecodedWhenFirstDrawnOrRead) {
  // Set before the loads, as pictures loaded under every_frame would already be decoded and never
  // count as unmade.
  r_.set_frame_policy(FramePolicy::on_demand);
  r_.set_recording(true);
  const PictureId a = r_.load_picture("UI/strip.png", 3);
  const PictureId b = r_.load_picture("UI/strip.png");
  const PictureId gone = r_.load_picture("UI/strip.png");
  ASSERT_NE(a, kNoPictureId);
  EXPECT_EQ(r_.picture_width(a), 4);
  EXPECT_EQ(r_.picture_frames(a), 3);
  EXPECT_EQ(r_.unmade_picture_count(), 3);
  // Freeing a picture that was never decoded just drops it from the unmade count, 3 to 2.
  r_.free_picture(gone);
  EXPECT_EQ(r_.unmade_picture_count(), 2);

  auto frame = [&](bool wanted) {
    r_.set_view(View{0, 0, 100, 100, 100, 100});
    if (wanted) r_.want_frame();
    r_.begin_frame(kBlack);
    r_.draw_sprite(a, 1, 10, 10);
    r_.begin_gui();
    r_.begin_post_draw();
    r_.present();
  };
  frame(false);
  EXPECT_EQ(r_.unmade_picture_count(), 2) << "a frame nobody looks at decodes nothing";
  frame(true);
  // The frame draws only a, so a is decoded and b goes on waiting.
  EXPECT_EQ(r_.unmade_picture_count(), 1);
  EXPECT_EQ(r_.read_picture(a, 1).at(0, 0)[0], static_cast<uint8_t>(4 * 4));

  // Column 1 of the top row begins at byte 4; this read is what decodes b.
  EXPECT_EQ(r_.read_picture(b).at(1, 0)[0], static_cast<uint8_t>(4));
  EXPECT_EQ(r_.unmade_picture_count(), 0);

  // A strip a little wider than its frames, as loaded at once, keeps its pixels.
  Image odd(13, 5);
  // 13 * 5 * 4 = 260 bytes, so the values wrap after 255, but only in the bottom row. The check
  // below reads byte 16 of the top row: three frames of 13 / 3 = 4 columns leave one column over,
  // and frame 1 still starts at column 4.
  for (size_t i = 0; i < odd.rgba.size(); ++i) odd.rgba[i] = static_cast<uint8_t>(i);
  ASSERT_TRUE(write_png((root_ / "UI/odd.png").string(), odd));
  const PictureId o = r_.load_picture("UI/odd.png", 3);
  EXPECT_EQ(r_.picture_width(o), 4);
  EXPECT_EQ(r_.read_picture(o, 1).at(0, 0)[0], static_cast<uint8_t>(4 * 4));

  // Leaving the policy makes whatever is left.
  r_.load_picture("UI/strip.png");
  // The strip loaded just above has been neither drawn nor read, so there is still one picture to
  // make when the policy changes.
  r_.set_frame_policy(FramePolicy::every_frame);
  EXPECT_EQ(r_.unmade_picture_count(), 0);
}

// Compressed data can only be found damaged by decoding it: headless that happens when the
// picture is first shown, and it then shows the checker, with one line.
TEST_F(PicturesTest, PixelsThatCannotBeMadeLaterShowTheChecker) {
  r_.set_frame_policy(FramePolicy::on_demand);
  int calls = 0;
  // The function reports success but delivers 4 by 4 pixels where 16 by 8 were promised, so the
  // size has to be checked as well as the result.
  const PictureId p = r_.create_picture_later(16, 8, 2, [&](Image& out) {
    ++calls;
    out = Image(4, 4);  // not the size promised
    return true;
  });
  EXPECT_EQ(r_.picture_width(p), 8);
  EXPECT_EQ(calls, 0);
  LogCapture cap;
  const Image frame = r_.read_picture(p, 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cap.lines().size(), 1u);
  ASSERT_EQ(frame.width, 8);
  // Frame 1 starts at column 8 of the 16 pixel strip, so its first pixel has to match the checker
  // at (8, 0): the checker runs on across the frames rather than starting again in each.
  const Image checker = fallback_image();
  EXPECT_EQ(std::vector<uint8_t>(frame.at(0, 0), frame.at(0, 0) + 4),
            std::vector<uint8_t>(checker.at(8, 0), checker.at(8, 0) + 4));
  // Asks for the other frame: a single attempt serves the whole strip, and a failed one is not
  // tried again.
  r_.read_picture(p);
  EXPECT_EQ(calls, 1) << "made once";
  EXPECT_EQ(r_.create_picture_later(0, 8, 1, [](Image&) { return true; }), kNoPictureId);
  EXPECT_EQ(r_.create_picture_later(8, 8, 1, nullptr), kNoPictureId);
}

// A fuzzer's find: damaged compressed data that the earlier decoder filled out with memory it
// had never written, so the same file decoded one way, then another.
TEST(PictureDecoding, ADamagedFileFailsTheSameWayEveryTime) {
  const char* source = std::getenv("TC_SOURCE_DIR");
  if (!source) GTEST_SKIP() << "needs TC_SOURCE_DIR";
  const std::string path = std::string(source) + "/tests/platform/gfx/pictures/damaged_deflate.png";
  // Without this a missing file would also fail to decode and could be taken for the damage under
  // test.
  ASSERT_TRUE(fs::exists(path));
  // Each round starts with a new image and a new reason, so nothing carries over from the one
  // before.
  for (int i = 0; i < 3; ++i) {
    Image img;
    std::string why;
    EXPECT_FALSE(decode_image_file(path, img, why));
    EXPECT_NE(why.find("IDAT"), std::string::npos) << why;
  }
}

TEST_F(PicturesTest, FreedIdsNeverComeBackAndTheFallbackStays) {
  PictureId a = r_.load_picture("UI/strip.png");
  r_.free_picture(a);
  EXPECT_FALSE(r_.picture_exists(a));
  PictureId b = r_.load_picture("UI/strip.png");
  // A stale id must not come to name a newer picture, so a stays dead after b is loaded, with
  // width 0 but a frame count of 1.
  EXPECT_NE(a, b);
  EXPECT_FALSE(r_.picture_exists(a));
  EXPECT_EQ(r_.picture_width(a), 0);
  EXPECT_EQ(r_.picture_frames(a), 1);

  PictureId fb = r_.fallback_picture();
  // Freeing the shared fallback and moving its origin are both ignored. The count below is 1 for b
  // alone.
  r_.free_picture(fb);
  r_.set_picture_origin(fb, 3, 3);
  EXPECT_TRUE(r_.picture_exists(fb));
  EXPECT_EQ(r_.picture_info(fb)->xorigin, 0);
  EXPECT_EQ(r_.picture_width(fb), 32);
  EXPECT_EQ(r_.picture_count(), 1);
}

TEST_F(PicturesTest, FallbackIsAMagentaAndWhiteChecker) {
  Image img = r_.read_picture(r_.fallback_picture());
  ASSERT_EQ(img.width, 32);
  const uint8_t* a = img.at(0, 0);
  // at() points into img's own pixels, so img has to stay alive while a and b are used. Column 8
  // is where the second square of the checker begins.
  const uint8_t* b = img.at(8, 0);
  EXPECT_EQ((std::array<int, 4>{a[0], a[1], a[2], a[3]}), (std::array<int, 4>{255, 0, 255, 255}));
  EXPECT_EQ((std::array<int, 4>{b[0], b[1], b[2], b[3]}), (std::array<int, 4>{255, 255, 255, 255}));
}

TEST_F(PicturesTest, TouchBoxIsSetAroundTheOriginAndStaysWhenTheOriginMoves) {
  PictureId id = r_.create_picture(Image(40, 20), 1, 20, 10);
  // The box is given relative to the origin (20, 10), so in the picture's own pixels it runs from
  // (-10, -10) to (50, 30). Moving the origin to (0, 0) leaves it there, and its left edge then
  // reads -10 instead of -30.
  r_.set_touch_box(id, -30, -20, 30, 20);
  Box b = r_.touch_box(id);
  EXPECT_EQ(b.left, -30);
  EXPECT_EQ(b.bottom, 20);
  r_.set_picture_origin(id, 0, 0);
  b = r_.touch_box(id);
  EXPECT_EQ(b.left, -10);
  EXPECT_EQ(b.top, -10);
}

TEST_F(PicturesTest, MalformedImagesAreRefused) {
  LogCapture cap;
  Image wrong(4, 4);
  // A 4 by 4 image needs 64 bytes, so 7 do not fit its size. The last case asks for 3 frames out
  // of 2 columns, less than one column each.
  wrong.rgba.resize(7);
  EXPECT_EQ(r_.create_picture(Image()), kNoPictureId);
  EXPECT_EQ(r_.create_picture(wrong), kNoPictureId);
  EXPECT_EQ(r_.create_picture(Image(2, 2), 3), kNoPictureId);
  EXPECT_EQ(cap.lines().size(), 3u);
}

TEST(Surfaces, ZeroSizedSurfacesAreRefusedWithOneLineEach) {
  NullRenderer r;
  const int sizes[][2] = {{0, 10}, {10, 0}, {-5, 5}, {0, 0}};
  for (auto& s : sizes) {
    LogCapture cap;
    SurfaceId id = r.create_surface(s[0], s[1]);
    EXPECT_EQ(id, kNoSurface);
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_FALSE(r.set_target(id));
  }
}

TEST(Surfaces, LossIsDetectedAndTheRenderedFrameIsRebuilt) {
  NullRenderer r(100, 100);
  r.set_view(View{0, 0, 100, 100, 100, 100});
  SurfaceId s = r.create_surface(20, 10);
  EXPECT_TRUE(r.surface_exists(s));
  r.begin_frame();
  SurfaceId frame = r.frame_surface();
  r.lose_surfaces();
  EXPECT_FALSE(r.surface_exists(s));
  EXPECT_FALSE(r.surface_exists(frame));
  EXPECT_EQ(r.picture_from_surface(s, 0, 0, 5, 5), kNoPictureId);
  // The view is not set again, so it has to outlast the loss for the new frame surface to come out
  // 100 wide.
  r.begin_frame();
  EXPECT_TRUE(r.surface_exists(r.frame_surface()));
  EXPECT_EQ(r.surface_width(r.frame_surface()), 100);
}

TEST(Surfaces, CutsAreClippedToTheSurfaceAndKeepTheirOrigin) {
  NullRenderer r;
  SurfaceId s = r.create_surface(50, 40);
  // The surface ends at (50, 40), so a cut starting at (30, 30) keeps 50 - 30 = 20 by 40 - 30 = 10
  // pixels. The origin is not scaled or moved by the clipping.
  PictureId p = r.picture_from_surface(s, 30, 30, 40, 40, 10, 10);
  EXPECT_EQ(r.picture_width(p), 20);
  EXPECT_EQ(r.picture_height(p), 10);
  EXPECT_EQ(r.picture_info(p)->xorigin, 10);
  LogCapture cap;
  // Starts at x = 60, beyond the 50 pixel width, so clipping leaves nothing and the cut is
  // refused.
  EXPECT_EQ(r.picture_from_surface(s, 60, 0, 10, 10), kNoPictureId);
  EXPECT_EQ(cap.lines().size(), 1u);
}

TEST(Surfaces, FrameCopyNeedsARenderedFrame) {
  NullRenderer r(60, 80);
  EXPECT_EQ(r.frame_to_picture(), kNoPictureId);
  r.begin_frame();
  r.begin_post_draw();
  r.present();
  // No view was set, so the copy has the 60 by 80 size given to the constructor; 30 and 40 are its
  // origin.
  PictureId p = r.frame_to_picture(kWhite, 30, 40);
  ASSERT_NE(p, kNoPictureId);
  EXPECT_EQ(r.picture_width(p), 60);
  EXPECT_EQ(r.picture_height(p), 80);
}

TEST(PathJoin, RefusesEscapesAndJoinsPlainPaths) {
  std::string out;
  EXPECT_TRUE(join_files_path("/data", "UI/dlg/a.png", out));
  EXPECT_EQ(out, "/data/UI/dlg/a.png");
  // Two dots inside a name are allowed; only a whole path part ".." is an escape. A root that
  // already ends in a slash does not get a second one.
  EXPECT_TRUE(join_files_path("/data/", "a..b.png", out));
  EXPECT_EQ(out, "/data/a..b.png");
  // Backslashes count as separators too, so both the climbing and the absolute forms are refused
  // in either spelling.
  for (const char* bad : {"..", "../a.png", "a/../../b", "a\\..\\b", "/abs", "\\abs"}) {
    EXPECT_FALSE(join_files_path("/data", bad, out)) << bad;
  }
}

TEST(Accessor, DefaultsToANullRendererAndScopesAnInstalledOne) {
  Renderer& fallback = renderer();
  EXPECT_NE(dynamic_cast<NullRenderer*>(&fallback), nullptr);
  NullRenderer mine;
  {
    // The scope has to end before mine does; when it ends, the accessor gives back the same
    // default object as before.
    ScopedRenderer scope(mine);
    EXPECT_EQ(&renderer(), &mine);
  }
  EXPECT_EQ(&renderer(), &fallback);
}

}  // namespace
}  // namespace tc
