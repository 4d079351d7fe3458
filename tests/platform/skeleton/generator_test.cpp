// The skeleton writer makes files the loader accepts, with the names asked for: stand-ins
// where no SVG body exists, SVG pictures placed and keyed as described where one does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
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
  // The process id keeps runs at the same time apart.
  auto dir = std::filesystem::temp_directory_path() / ("tc_skelgen_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the file is complete before Python
  // reads it.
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
        // Gives a valid id only if the picture was really written.
        return std::filesystem::exists(p) ? 1 : -1;
      });
  EXPECT_TRUE(cap.lines().empty());
  ASSERT_FALSE(a->fallback);
  Skeleton s(a);
  EXPECT_EQ(s.animation_length("idle"), 60);
  EXPECT_EQ(s.animation_length("tap"), 30);
  // The writer puts a body slot in front of the slots asked for.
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
  // Thirty single-frame steps play all of tap: paint falls at frame 10, and a second notice with
  // the animation's own name follows it.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].name, "paint");
  EXPECT_EQ(out[1].name, "tap");
  std::filesystem::remove_all(dir);
}

// A scratch folder with an art tree and a description; runs the writer on them.
class SvgSkeletons : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::getenv("TC_SOURCE_DIR");
    if (!root_ || std::system("python3 --version > /dev/null 2>&1") != 0)
      GTEST_SKIP() << "needs python3 and TC_SOURCE_DIR";
    // Process id and test name give each test its own folder, and remove_all() clears what an
    // earlier run with the same id may have left.
    dir_ = std::filesystem::temp_directory_path() /
           ("tc_skelsvg_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "art");
  }
  void TearDown() override {
    // TearDown() runs even after a skip in SetUp(), when dir_ is still empty.
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  void svg(const std::string& rel) {
    std::filesystem::create_directories((dir_ / "art" / rel).parent_path());
    // The picture says 10 by 10 whatever size the description asks for, so other sizes in the
    // writer's output come from the description.
    std::ofstream(dir_ / "art" / rel) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";
  }
  // Exit status of the writer on DESC; what it printed goes to output_.
  int run(const std::string& desc, const std::string& mode = "write") {
    std::ofstream(dir_ / "desc.json") << desc;
    std::string script = std::string(root_) + "/tools/skeleton/make_skeleton.py ";
    // Write mode produces files in out; any other mode passes --pictures, which takes the art
    // folder first and has no output folder.
    std::string cmd = mode == "write"
        ? "python3 " + script + (dir_ / "desc.json").string() + " " + (dir_ / "out").string() +
              " --art " + (dir_ / "art").string()
        : "python3 " + script + "--pictures " + (dir_ / "art").string() + " " +
              (dir_ / "desc.json").string();
    // Standard output is redirected first and error output joined to it, so output_ holds both; it
    // is replaced on each run.
    cmd += " > " + (dir_ / "output.txt").string() + " 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream f(dir_ / "output.txt");
    output_.assign(std::istreambuf_iterator<char>(f), {});
    return status;
  }
  SkeletonAsset load(const std::string& file, std::vector<std::string>* pictures) {
    return load_skeleton_file((dir_ / "out" / file).string(), [pictures](const std::string& p) {
      pictures->push_back(p);
      // Each request gets the next number from 1 up, so a picture counts as found even if its file
      // is absent.
      return static_cast<int>(pictures->size());
    });
  }
  const char* root_ = nullptr;
  std::filesystem::path dir_;
  std::string output_;
};

// ear_bone names head as its parent before head is declared, and slot_1 and slot_2 share petal at
// 30 by 20 and 40 by 25. In bark the head turns to 12 at frame 30, the eyes stay hidden until
// frame 20 and woof falls at frame 5.
const char* kDog = R"([{"file": "shorts/dog.json", "size": [300, 260],
  "bones": ["tail_bone", {"name": "ear_bone", "parent": "head", "x": 10, "y": -20},
            {"name": "head", "parent": "root", "x": 60, "y": -70, "rotation": 0}],
  "slots": ["slot_0_ear", "slot_1", "slot_2"], "layers": ["eyes"],
  "parts": {"slot_0_ear": {"x": 20, "y": -40, "w": 60, "h": 50, "bone": "head"},
            "slot_1": {"picture": "petal", "x": 0, "y": 0, "w": 30, "h": 20},
            "slot_2": {"picture": "petal", "x": 50, "y": 0, "w": 40, "h": 25},
            "eyes": {"x": 10, "y": -10, "w": 40, "h": 20, "bone": "head"}},
  "animations": {"idle": 60,
                 "bark": {"duration": 60,
                          "bones": {"head": [{"frame": 0, "rotation": 0}, {"frame": 30, "rotation": 12},
                                             {"frame": 60, "rotation": 0}]},
                          "slots": {"eyes": [{"frame": 0, "attachment": null},
                                             {"frame": 20, "attachment": "eyes"}]},
                          "events": [{"frame": 5, "name": "woof"}]}},
  "events": {"idle": [[10, "blink"]]}}])";

TEST_F(SvgSkeletons, PlacesNamedPicturesOnTheirBonesAndPlaysKeys) {
  for (const char* f : {"body", "slot_0_ear", "petal", "eyes"}) svg(std::string("shorts/dog/") + f + ".svg");
  ASSERT_EQ(run(kDog), 0) << output_;
  std::vector<std::string> pictures;
  LogCapture cap;
  SkeletonAsset a = load("shorts/dog.json", &pictures);
  ASSERT_FALSE(a->fallback) << (cap.lines().empty() ? "" : cap.lines()[0]);
  std::vector<std::string> rel;
  for (const std::string& p : pictures) rel.push_back(std::filesystem::path(p).lexically_relative(dir_ / "out").string());
  // petal serves two slots and may be asked for twice; unique() drops only neighbouring repeats,
  // so the list is sorted first.
  std::sort(rel.begin(), rel.end());
  rel.erase(std::unique(rel.begin(), rel.end()), rel.end());
  EXPECT_EQ(rel, (std::vector<std::string>{"shorts/dog/body.png", "shorts/dog/eyes.png",
                                           "shorts/dog/petal.png", "shorts/dog/slot_0_ear.png"}));
  Skeleton s(a);
  // Back to front: the body, the slots in order, then the untinted layers.
  EXPECT_EQ(s.slot_names(), (std::vector<std::string>{"body", "slot_0_ear", "slot_1", "slot_2", "eyes"}));
  BoneState head = s.bone("head", {});
  EXPECT_NEAR(head.x, 60, 1e-6);
  EXPECT_NEAR(head.y, -70, 1e-6);
  BoneState ear = s.bone("ear_bone", {});  // declared before its parent
  // The parent's position and the bone's own offset add up: 60 + 10 here and -70 - 20 below.
  EXPECT_NEAR(ear.x, 70, 1e-6);
  EXPECT_NEAR(ear.y, -90, 1e-6);
  std::vector<SkeletonPiece> pieces;
  s.pieces({}, pieces);
  ASSERT_EQ(pieces.size(), 5u);
  const SkeletonPiece& ear_piece = pieces[1];
  double cx = 0, cy = 0;
  // The mean of the four corners is the centre: head at (60, -70) plus the part's (20, -40) gives
  // (80, -110). The part hangs on head, not on ear_bone.
  for (const Point& c : ear_piece.corners) cx += c.x / 4, cy += c.y / 4;
  EXPECT_NEAR(cx, 80, 1e-6);
  EXPECT_NEAR(cy, -110, 1e-6);
  EXPECT_NEAR(ear_piece.corners[1].x - ear_piece.corners[0].x, 60, 1e-6);

  s.set_animation(0, "bark");
  std::vector<SkeletonNotice> out;
  for (int i = 0; i < 10; ++i) s.advance(1, out);
  pieces.clear();
  s.pieces({}, pieces);
  EXPECT_EQ(pieces.size(), 4u) << "the eyes are hidden until frame 20";
  // Twenty more steps reach frame 30, the peak of the head's turn, and pass frame 20, where the
  // eyes return as the fifth piece.
  for (int i = 0; i < 20; ++i) s.advance(1, out);
  s.update_pose();
  EXPECT_NEAR(s.bone("head", {}).angle, 12, 1e-6);
  pieces.clear();
  s.pieces({}, pieces);
  EXPECT_EQ(pieces.size(), 5u);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0].name, "woof");
  EXPECT_EQ(s.animation_length("idle"), 60);
}

TEST_F(SvgSkeletons, ListsEachPictureAtTheSizeItIsDrawn) {
  for (const char* f : {"body", "slot_0_ear", "petal", "eyes"}) svg(std::string("shorts/dog/") + f + ".svg");
  ASSERT_EQ(run(kDog, "pictures"), 0) << output_;
  // petal is listed at 40 by 25, the larger of its two uses; the closing tab stops a height of 25
  // from matching 250.
  for (const char* line : {"shorts/dog/body.svg\t300\t260\t", "shorts/dog/slot_0_ear.svg\t60\t50\t",
                           "shorts/dog/petal.svg\t40\t25\t", "shorts/dog/eyes.svg\t40\t20\t"})
    EXPECT_NE(output_.find(line), std::string::npos) << line << " in\n" << output_;
}

TEST_F(SvgSkeletons, AMissingNamedPictureOrBodyFails) {
  svg("shorts/dog/body.svg");
  svg("shorts/dog/petal.svg");
  EXPECT_NE(run(kDog), 0);
  // Both missing pictures must be named in one run, so the writer cannot stop at the first.
  EXPECT_NE(output_.find("slot_0_ear.svg"), std::string::npos) << output_;
  EXPECT_NE(output_.find("eyes.svg"), std::string::npos) << output_;

  std::filesystem::remove_all(dir_ / "art/shorts/dog");
  EXPECT_NE(run(kDog), 0);
  EXPECT_NE(output_.find("shorts/dog/ lacks body.svg"), std::string::npos) << output_;
}

TEST_F(SvgSkeletons, RefusesDescriptionsTheLoaderWouldRefuse) {
  // Each entry breaks one rule, in order: unknown parent, parent cycle, repeated bone, part for an
  // undeclared slot, part on an unknown bone, name used as both slot and layer, key for an unknown
  // bone, key at frame 11 of 10, zero duration, unknown attachment, path leaving the output
  // folder, zero width, unknown field.
  const char* bad[] = {
      R"([{"file": "a.json", "bones": [{"name": "b", "parent": "nobody"}]}])",
      R"([{"file": "a.json", "bones": [{"name": "b", "parent": "c"}, {"name": "c", "parent": "b"}]}])",
      R"([{"file": "a.json", "bones": ["b", "b"]}])",
      R"([{"file": "a.json", "slots": ["s"], "parts": {"t": {"x": 1}}}])",
      R"([{"file": "a.json", "slots": ["s"], "parts": {"s": {"bone": "nobody"}}}])",
      R"([{"file": "a.json", "slots": ["s"], "layers": ["s"]}])",
      R"([{"file": "a.json", "animations": {"x": {"duration": 10, "bones": {"nobody": [{"frame": 0}]}}}}])",
      R"([{"file": "a.json", "animations": {"x": {"duration": 10, "bones": {"root": [{"frame": 11, "y": 1}]}}}}])",
      R"([{"file": "a.json", "animations": {"x": {"duration": 0}}}])",
      R"([{"file": "a.json", "slots": ["s"], "animations": {"x": {"duration": 5, "slots": {"s": [{"frame": 0, "attachment": "hat"}]}}}}])",
      R"([{"file": "../a.json"}])",
      R"([{"file": "a.json", "size": [0, 10]}])",
      R"([{"file": "a.json", "colour": 3}])",
  };
  for (const char* desc : bad) {
    EXPECT_NE(run(desc), 0) << desc;
    // The prefix shows that the writer itself refused the description; an uncaught Python
    // exception would also exit with a nonzero status.
    EXPECT_NE(output_.find("make_skeleton: "), std::string::npos) << desc << "\n" << output_;
  }
}

}  // namespace
