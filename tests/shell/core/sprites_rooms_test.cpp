// Room changes through room_goto_f and the named-picture registry with its two loaders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "game/globals.h"
#include "game/rooms.h"
#include "platform/runtime/log.h"
#include "shell/rooms.h"
#include "shell/sprites.h"
#include "shell/view.h"
#include "tests/shell/shell_fixture.h"

namespace game {
namespace {

using test::ShellGame;

constexpr int kRoomA = 1, kRoomB = 2;

// A shell in a plain room, with a scripted file loader: each file fails as many times as
// `failures` says, then loads as a picture of the size in `sizes` (32 x 16 by default).
class Loader : public ::testing::Test {
 protected:
  void SetUp() override {
    g.add_room("rm_a", kRoomA, [] { setup_view(); });
    g.add_room("rm_b", kRoomB, [] { setup_view(); });
    g.start(kRoomA);
    // Stands in for reading files: it counts each attempt and returns -1 to report a failure.
    set_sprite_file_loader([this](const std::string& file, int frames) {
      ++loads[file];
      // Indexing the map makes a zero entry for a file not listed, so such a file loads at the
      // first try.
      if (failures[file] > 0) {
        --failures[file];
        return -1;
      }
      auto size = sizes.count(file) ? sizes[file] : std::pair{32, 16};
      // The image is one frame wide times the number of frames, so a four-frame strip of 32 is 128
      // wide and still reports a width of 32.
      return tc::renderer().create_picture(tc::Image(size.first * frames, size.second), frames);
    });
  }
  // The loader captures this fixture and must be gone before the fixture is destroyed.
  void TearDown() override { set_sprite_file_loader({}); }

  ShellGame g;
  std::map<std::string, int> loads, failures;
  std::map<std::string, std::pair<int, int>> sizes;
};

TEST_F(Loader, ANameLoadsOncePerRoomAndIsFreedAtTheRoomChange) {
  int a = loadSprite("UI/dlg/bg.png", "spr_dlg");
  EXPECT_EQ(loadSprite("UI/dlg/bg.png", "spr_dlg"), a);
  // The two loaders share one registry but take name and file in opposite order. A name already
  // held returns its picture without touching the file.
  EXPECT_EQ(load_sprite("spr_dlg", "UI/dlg/bg.png"), a);
  EXPECT_EQ(loads["UI/dlg/bg.png"], 1);
  EXPECT_EQ(named_picture("spr_dlg"), a);

  room_goto_f(kRoomB);
  EXPECT_FALSE(g.renderer().picture_exists(a));  // freed at once, before the change
  EXPECT_EQ(named_picture("spr_dlg"), -1);
  EXPECT_EQ(global.next_room, kRoomB);
  // Only the pictures and next_room change at the call. The old room stays current until the next
  // step, so code running after room_goto_f in the same frame can no longer use its named
  // pictures.
  EXPECT_EQ(g.world().current_room(), kRoomA);
  g.step();
  EXPECT_EQ(g.world().current_room(), kRoomB);

  int b = loadSprite("UI/dlg/bg.png", "spr_dlg");
  EXPECT_NE(b, a);
  EXPECT_TRUE(picture_exists(b));
  // The room change dropped the name as well as the picture, hence the second read.
  EXPECT_EQ(loads["UI/dlg/bg.png"], 2);
}

TEST_F(Loader, FallbackIsRetriedByLoadSpriteButKeptByLoadSpriteNameFirst) {
  // One failure is enough here, because loadSprite makes a single attempt per call. Its fallback
  // does not settle the name, so the next call reads the file again.
  failures["a.png"] = 1;
  EXPECT_EQ(loadSprite("a.png", "spr_a"), fallback_picture());
  EXPECT_EQ(loads["a.png"], 1);  // no retry within the call
  int real = loadSprite("a.png", "spr_a");
  EXPECT_NE(real, fallback_picture());
  EXPECT_EQ(loads["a.png"], 2);

  // Four failures use up all the attempts of one load_sprite call, which then leaves the fallback
  // under the name.
  failures["b.png"] = 4;
  EXPECT_EQ(load_sprite("spr_b", "b.png"), fallback_picture());
  EXPECT_EQ(loads["b.png"], 4);
  EXPECT_EQ(load_sprite("spr_b", "b.png"), fallback_picture());
  EXPECT_EQ(loads["b.png"], 4);  // the name holds the fallback: the file is not touched
  // Forcing reads the file although the name is taken. The scripted failures are spent, so the
  // fifth attempt succeeds.
  EXPECT_NE(load_sprite("spr_b", "b.png", 1, 1, /*force=*/1), fallback_picture());
  EXPECT_EQ(loads["b.png"], 5);
}

TEST_F(Loader, LoadSpriteTriesFourTimesWithOneLinePerFailure) {
  struct Case {
    int failures;
    int errors, fatals;
    bool loaded;
  };
  // The first three failures each log an error and the fourth logs the fatal line. With 3 failures
  // the last attempt still succeeds, giving 3 errors, no fatal line and a real picture.
  const Case cases[] = {{4, 3, 1, false}, {3, 3, 0, true}, {1, 1, 0, true}, {0, 0, 0, true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failures);
    // A fresh file and name for each case, or the registry would answer from the one before.
    const std::string file = "f" + std::to_string(n) + ".png";
    const std::string name = "spr_f" + std::to_string(n++);
    failures[file] = c.failures;
    // Emptied so that the size below counts this case alone.
    global.load_res.clear();
    tc::LogCapture log;
    int id = load_sprite(name, file);
    EXPECT_EQ(log.count("SPRITE LOAD ERROR! " + name + " file: " + file), c.errors);
    EXPECT_EQ(log.count("SPRITE LOAD FATAL ERROR! " + name + " file: " + file), c.fatals);
    EXPECT_EQ(id == fallback_picture(), !c.loaded);
    // Only a real picture is queued for freeing.
    EXPECT_EQ(global.load_res.size(), c.loaded ? 1u : 0u);
  }
  room_goto_f(kRoomB);
  g.step();
  // The fallback is shared by all failed names. If it were queued like a real picture, this room
  // change would free it for everyone.
  EXPECT_TRUE(g.renderer().picture_exists(fallback_picture()));
}

TEST_F(Loader, OriginCodesPlaceTheOrigin) {
  sizes["w.png"] = {101, 41};
  struct Case {
    double xc, yc;
    int x, y;
  };
  // Code 0 is the left or top edge, 1 the middle and 2 the far edge; other values are taken as
  // pixels. The odd size shows that the middle rounds down: 101 / 2 gives 50 and 41 / 2 gives 20.
  const Case cases[] = {{1, 1, 50, 20}, {0, 2, 0, 41}, {2, 0, 101, 0}, {7, 13, 7, 13}};
  int n = 0;
  for (const Case& c : cases) {
    int a = loadSprite("w.png", "spr_w" + std::to_string(n), c.xc, c.yc);
    // The counter moves on only here, so both loaders share a number and differ by prefix.
    int b = load_sprite("spr_v" + std::to_string(n++), "w.png", c.xc, c.yc);
    for (int id : {a, b}) {
      const tc::PictureInfo* info = g.renderer().picture_info(id);
      // An ASSERT, as the lines below read through the pointer.
      ASSERT_TRUE(info);
      EXPECT_EQ(info->xorigin, c.x);
      EXPECT_EQ(info->yorigin, c.y);
    }
  }
}

TEST_F(Loader, FramesReachThePicture) {
  // The last three arguments are the vertical origin code, force and the number of frames.
  int id = load_sprite("spr_strip", "strip.png", 1, 2, 0, 4);
  EXPECT_EQ(g.renderer().picture_frames(id), 4);
  EXPECT_EQ(g.renderer().picture_width(id), 32);
}

TEST_F(Loader, GoingToTheSameRoomRebuildsItAndTheStartRoomIsRefused) {
  int a = loadSprite("a.png", "spr_a");
  // An ordinary instance that ends with its room. The room number is the same before and after, so
  // only its disappearance shows that the room was rebuilt.
  auto marker = tc::create<tc::Instance>(0, 0, 0);
  room_goto_f(kRoomA);
  EXPECT_FALSE(picture_exists(a));
  g.step();
  EXPECT_EQ(g.world().current_room(), kRoomA);
  EXPECT_FALSE(marker);  // the room was entered afresh

  int b = loadSprite("a.png", "spr_a");
  global.next_room = kRoomA;
  // The refusal comes before any side effect: the named pictures stay, next_room keeps its value
  // and no change is pending.
  room_goto_f(rm_start);
  EXPECT_TRUE(picture_exists(b));
  EXPECT_EQ(global.next_room, kRoomA);
  g.step();
  EXPECT_EQ(g.world().current_room(), kRoomA);
}

TEST_F(Loader, DirectRoomChangesFreeNothing) {
  int a = loadSprite("a.png", "spr_a");
  global.next_room = kRoomA;
  // Changing rooms through the world skips both the freeing and the update of next_room, which
  // still names room A while B is current. Pictures loaded by name then outlive their room.
  g.world().goto_room(kRoomB);
  g.step();
  EXPECT_TRUE(picture_exists(a));
  EXPECT_EQ(global.next_room, kRoomA);
}

TEST_F(Loader, APictureFreedByItsUserIsLoadedAgain) {
  int a = loadSprite("a.png", "spr_a");
  // Freeing through the renderer leaves the name in the registry with a dead id. The next load
  // must check that the picture still exists and not trust the entry.
  g.renderer().free_picture(a);
  int b = loadSprite("a.png", "spr_a");
  EXPECT_NE(a, b);
  EXPECT_TRUE(picture_exists(b));
  EXPECT_EQ(loads["a.png"], 2);
  room_goto_f(kRoomB);  // the freed entry still in the queue is skipped quietly
  EXPECT_FALSE(picture_exists(b));
}

// The real loaders on included files: a missing file is the fallback, with the desktop
// build's message only on the desktop.
TEST(SpriteFiles, MissingFileGivesTheFallbackAndTheDesktopMessage) {
  // Type 0 is the desktop. Each pass builds its own shell, so nothing registered in one reaches
  // the other.
  for (int os : {0, 4}) {
    ShellGame g({.os_type = os});
    tc::LogCapture log;
    EXPECT_EQ(loadSprite("UI/none/missing.png", "spr_missing"), fallback_picture());
    EXPECT_EQ(log.count("sprite load error: UI/none/missing.png"), os == 0 ? 1 : 0);
    // A missing skeleton file ends in the same fallback picture as a missing image.
    EXPECT_EQ(loadSprite("shorts/none/missing.json", "spr_missing_sk"), fallback_picture());
  }
}

TEST(SpriteFiles, IncludedPictureLoadsWithItsSize) {
  ShellGame g;
  // Without the art there is nothing to measure, so the test is skipped instead of failing.
  if (!tc::storage().files().exists("test/square.png")) GTEST_SKIP() << "stand-in art not built";
  int id = loadSprite("test/square.png", "spr_square");
  ASSERT_NE(id, fallback_picture());
  EXPECT_EQ(g.renderer().picture_width(id), 32);
  // With no origin codes given the origin is the middle: 32 / 2 = 16.
  EXPECT_EQ(g.renderer().picture_info(id)->xorigin, 16);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A skeleton file among the included files: loaded under its name as a skeleton sprite
// with its pictures, and freed with them at the next room change.
TEST(SpriteFiles, SkeletonFileLoadsAsASkeletonSpriteAndIsFreedWithItsPictures) {
  test::ShellGame g;
  std::string pattern = (std::filesystem::temp_directory_path() / "tc-files-XXXXXX").string();
  // mkdtemp writes the final name over the X characters, so it needs the string's own writable
  // buffer.
  const std::filesystem::path root = ::mkdtemp(pattern.data());
  std::filesystem::create_directories(root / "shorts/short_1");
  std::ofstream(root / "shorts/short_1/duck.json") << R"({
    "bones": [{"name": "root"}],
    "attachments": [{"name": "body", "picture": "body.png", "width": 20, "height": 10}],
    "slots": [{"name": "slot1", "bone": "root", "attachment": "body"}],
    "animations": [{"name": "idle", "duration": 30}]})";
  // The skeleton's attachment names body.png, so a real image must lie beside it. This form of
  // copy_file throws if the source is missing.
  std::filesystem::copy_file(tc::IncludedFiles::find_root() / "test/square.png",
                             root / "shorts/short_1/body.png");
  std::ofstream(root / "shorts/short_1/broken.json") << "{ not a skeleton";
  // Both the storage and the renderer must point at the temporary folder before the first load.
  // The save directory stays the shell's own.
  tc::set_storage(std::make_unique<tc::Storage>(root, g.save_dir()));
  g.renderer().set_files_root(root.string());
  g.add_room("rm_a", 1);
  g.add_room("rm_b", 2);
  g.start(1);

  // Taken before the load, as the base for two checks: one more picture while the skeleton is
  // loaded and the same number once it is freed.
  const int pictures_before = g.renderer().picture_count();
  int duck = load_sprite("spr_short_1_duck", "shorts/short_1/duck.json");
  ASSERT_TRUE(is_skeleton_sprite(duck));
  ASSERT_TRUE(skeleton_of(duck));
  EXPECT_EQ(skeleton_of(duck)->find_animation("idle")->duration, 30);
  EXPECT_EQ(g.renderer().picture_count(), pictures_before + 1);  // its attachment's picture
  EXPECT_EQ(loadSprite("shorts/short_1/duck.json", "spr_short_1_duck"), duck);
  // A file that exists but cannot be parsed is treated like a missing one.
  EXPECT_EQ(loadSprite("shorts/short_1/broken.json", "spr_broken"), fallback_picture());

  auto inst = tc::create<tc::Instance>(100, 100, 0);
  // The instance still shows the skeleton when room_goto_f frees it, so the step that follows must
  // cope with a sprite that is gone.
  inst->sprite_index = duck;
  g.step();

  room_goto_f(2);
  EXPECT_FALSE(picture_exists(duck));
  EXPECT_FALSE(skeleton_of(duck));
  EXPECT_EQ(g.renderer().picture_count(), pictures_before);
  g.step();
  std::error_code ec;
  // The error_code form does not throw when removal fails, so a cleanup problem cannot fail the
  // test.
  std::filesystem::remove_all(root, ec);
}

}  // namespace
}  // namespace game
