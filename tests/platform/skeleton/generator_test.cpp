// The stand-in generator writes files the loader accepts, with the names asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/null_renderer.h"
#include "platform/runtime/log.h"
#include "platform/skeleton/skeleton.h"

namespace {
using namespace tc;

TEST(SkeletonGenerator, WritesLoadableStandIns) {
  const char* root = std::getenv("TC_SOURCE_DIR");
  if (!root || std::system("python3 --version > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs python3 and TC_SOURCE_DIR";
  auto dir = std::filesystem::temp_directory_path() / ("tc_skelgen_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "desc.json") << R"([{"file": "menu/sheep_menu.json", "size": [120, 90],
    "slots": ["slot1", "slot_0_1"], "bones": ["scene"], "animations": {"idle": 60, "tap": 30},
    "events": {"tap": [[10, "paint"]]}}])";
  std::string cmd = std::string("python3 ") + root + "/tools/skeleton/make_skeleton.py " +
                    (dir / "desc.json").string() + " " + (dir / "out").string();
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  LogCapture cap;
  std::vector<std::string> pictures;
  SkeletonAsset a =
      load_skeleton_file((dir / "out/menu/sheep_menu.json").string(), [&](const std::string& p) {
        pictures.push_back(p);
        return std::filesystem::exists(p) ? 1 : -1;
      });
  EXPECT_TRUE(cap.lines().empty());
  ASSERT_FALSE(a->fallback);
  Skeleton s(a);
  EXPECT_EQ(s.animation_length("idle"), 60);
  EXPECT_EQ(s.animation_length("tap"), 30);
  EXPECT_EQ(s.slot_names(), (std::vector<std::string>{"body", "slot1", "slot_0_1"}));
  EXPECT_TRUE(s.bone("scene", {}).found);
  for (const std::string& p : pictures) EXPECT_TRUE(std::filesystem::exists(p)) << p;
  NullRenderer r;
  r.set_files_root((dir / "out").string());
  PictureId body = r.load_picture("menu/sheep_menu_body.png");
  EXPECT_EQ(r.picture_width(body), 120);
  EXPECT_EQ(r.picture_height(body), 90);
  s.set_animation(0, "tap");
  std::vector<SkeletonNotice> out;
  for (int i = 0; i < 30; ++i) s.advance(1, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].name, "paint");
  EXPECT_EQ(out[1].name, "tap");
  std::filesystem::remove_all(dir);
}

}  // namespace
