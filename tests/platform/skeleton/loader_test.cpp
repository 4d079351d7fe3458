// Reading skeleton files: pictures through the loader, and bad files falling back to the
// stand-in that keeps a game moving.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/skeleton/skeleton.h"
#include "tests/platform/skeleton/skeleton_fixture.h"

namespace {
using namespace tc;

// The fixture is written to a real folder, loaded, and the folder deleted before the asset is
// looked at, so posing and listing pieces have to work from memory alone.
TEST(SkeletonLoad, PicturesComeThroughTheLoaderFromTheFilesFolder) {
  // The process id in the name keeps test programs running side by side out of each other's
  // folders.
  auto dir = std::filesystem::temp_directory_path() / ("tc_skel_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "shorts");
  std::string file = (dir / "shorts" / "arm.json").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the loader opens it.
  std::ofstream(file) << test::kArmSkeleton;
  std::vector<std::string> asked;
  SkeletonAsset a = load_skeleton_file(file, [&](const std::string& p) {
    asked.push_back(p);
    // A negative number from the loader means the picture is not there; the box gets 40 so it can
    // be recognised further down.
    return p.ends_with("dot.png") ? -1 : 40;  // one picture is missing
  });
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(a->fallback);
  // Picture names are joined to the folder of the skeleton file itself, and are asked for once
  // each, in the order of the attachments.
  EXPECT_EQ(asked, (std::vector<std::string>{(dir / "shorts" / "box.png").string(),
                                             (dir / "shorts" / "dot.png").string()}));
  Skeleton s(a);
  std::vector<SkeletonPiece> pieces;
  s.pieces({}, pieces);
  // Of the four slots only slot1_1 and slot1_2 hold an attachment in the setup pose, and the dot
  // of slot1_2 has no picture, which leaves the box.
  ASSERT_EQ(pieces.size(), 1u);  // the missing picture is skipped, the skeleton stays
  EXPECT_EQ(pieces[0].picture, 40);
}

// Unlike a load by full path, the root is used only to find the file: the asset's source and the
// picture paths handed to the loader stay relative to it.
TEST(SkeletonLoad, IncludedFilesAskForPicturesUnderTheSameRoot) {
  auto root = std::filesystem::temp_directory_path() / ("tc_inc_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "shorts/short_1");
  std::ofstream(root / "shorts/short_1/arm.json") << test::kArmSkeleton;
  std::vector<std::string> asked;
  SkeletonAsset a =
      load_included_skeleton(root.string(), "shorts/short_1/arm.json", [&](const std::string& p) {
        asked.push_back(p);
        return 3;
      });
  std::filesystem::remove_all(root);
  EXPECT_FALSE(a->fallback);
  EXPECT_EQ(a->source, "shorts/short_1/arm.json");
  EXPECT_EQ(asked, (std::vector<std::string>{"shorts/short_1/box.png", "shorts/short_1/dot.png"}));
  LogCapture cap;
  // The root has been deleted by now, so this load must fail. The log line carries the relative
  // name, and the null loader does no harm since no picture is reached.
  EXPECT_TRUE(load_included_skeleton(root.string(), "menu/none.json", nullptr)->fallback);
  EXPECT_EQ(cap.count("menu/none.json"), 1);
}

TEST(SkeletonLoad, MalformedFilesGiveOneLineAndTheStandIn) {
  struct Case {
    const char* what;
    const char* text;
  };
  // Brackets are balanced here, so only the depth is at fault; a parser that recursed without a
  // limit could run out of stack. The string has to outlive the table, which keeps just a pointer
  // to its characters.
  const std::string deep = R"({"bones": [{"name": "a"}], "x": )" + std::string(100000, '[') +
                           std::string(100000, ']') + "}";
  const Case cases[] = {
      {"not json", "{\"bones\": ["},
      {"nested 100,000 levels", deep.c_str()},
      {"bone that is its own parent", R"({"bones": [{"name": "a", "parent": "a"}]})"},
      {"not an object", "[1, 2]"},
      {"no bones", R"({"slots": []})"},
      {"empty bones", R"({"bones": []})"},
      {"nameless bone", R"({"bones": [{"x": 1}]})"},
      {"parent after child", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})"},
      {"bone twice", R"({"bones": [{"name": "a"}, {"name": "a"}]})"},
      {"text for a number", R"({"bones": [{"name": "a", "x": "3"}]})"},
      {"slot on unknown bone",
       R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})"},
      {"unknown attachment",
       R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}]})"},
      {"attachment without picture",
       R"({"bones": [{"name": "a"}], "attachments": [{"name": "x"}]})"},
      {"zero duration",
       R"({"bones": [{"name": "a"}], "animations": [{"name": "i", "duration": 0}]})"},
      {"key past the end", R"({"bones": [{"name": "a"}], "animations": [{"name": "i", "duration": 5,
         "bones": {"a": [{"frame": 6, "x": 1}]}}]})"},
      {"key on unknown bone",
       R"({"bones": [{"name": "a"}], "animations": [{"name": "i", "duration": 5,
         "bones": {"b": [{"frame": 1, "x": 1}]}}]})"},
      {"bad colour",
       R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "colour": -4}]})"},
      {"step not a flag", R"({"bones": [{"name": "a"}], "animations": [{"name": "i", "duration": 5,
         "bones": {"a": [{"frame": 1, "x": 1, "step": "yes"}]}}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A capture per case starts the count afresh, so one case logging twice cannot hide another
    // that logs nothing.
    LogCapture cap;
    int loads = 0;
    SkeletonAsset a = parse_skeleton(c.text, "bad.json", "", [&](const std::string&) {
      ++loads;
      return 1;
    });
    EXPECT_TRUE(a->fallback);
    EXPECT_EQ(cap.count("bad.json"), 1);
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(loads, 0);
  }
}

TEST(SkeletonLoad, MissingFileGivesTheStandIn) {
  LogCapture cap;
  SkeletonAsset a = load_skeleton_file("/nonexistent/menu/sheep_menu.json", nullptr);
  EXPECT_TRUE(a->fallback);
  EXPECT_EQ(cap.count("sheep_menu.json"), 1);
}

TEST(SkeletonFallback, EveryAnimationLastsThirtyFramesAndEndsEachLoop) {
  LogCapture cap;
  Skeleton s(parse_skeleton("oops", "canvas.json", "", nullptr));
  // The failed parse has logged its own line; clearing it lets the zero count below speak for
  // playing alone.
  cap.clear();
  s.set_animation(0, "open");
  s.set_animation(1, "idle", true);
  EXPECT_EQ(s.frame_count(0), 30);
  EXPECT_EQ(s.animation_length("anything"), 30);
  std::vector<SkeletonNotice> out;
  // Twenty-nine steps reach frame 29, still inside the loop; the thirtieth completes it.
  for (int i = 0; i < 29; ++i) s.advance(1, out);
  EXPECT_TRUE(out.empty());
  s.advance(1, out);
  // Both tracks end in the same step, and their notices come in track order.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].name, "open");
  EXPECT_EQ(out[0].track, 0);
  EXPECT_EQ(out[1].name, "idle");
  EXPECT_EQ(out[1].track, 1);
  // The vector is not emptied by advance, so the two ends of the second loop add to the two of the
  // first: 4.
  for (int i = 0; i < 30; ++i) s.advance(1, out);
  EXPECT_EQ(out.size(), 4u);
  // Playing names on the stand-in is not a fault worth a line; a missing bone is, once.
  EXPECT_EQ(cap.lines().size(), 0u);
  EXPECT_FALSE(s.bone("scene", {3, 4, 1, 1, 0}).found);
  // A bone that is not found still reports the placement's own position, here y 4. Asking for the
  // same name again adds no second line.
  EXPECT_EQ(s.bone("scene", {3, 4, 1, 1, 0}).y, 4);
  EXPECT_EQ(cap.lines().size(), 1u);
  EXPECT_TRUE(s.slot_names().empty());
  EXPECT_EQ(s.set_slot_colour_prefix("slot", 255), 0);
}

}  // namespace
