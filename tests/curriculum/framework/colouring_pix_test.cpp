// The pixel counter of a colouring scene, run on an instance as a scene would run it.
#include <gtest/gtest.h>

#include <filesystem>

#include "curriculum/colouring.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"
#include "platform/storage/storage.h"
#include "tests/curriculum/framework/framework_fixture.h"
#include "tests/curriculum/framework/test_short.h"

namespace game::test {
namespace {

// Both cases set two scenarios, yet just sc_farm gets the count in its file name, so the pair
// shows that the suffix depends on the scene's name and not on the number alone.
TEST(ColouringPixCount, SavesItsBlockUnderTheScenesNameAndSaysSo) {
  struct Case {
    const char* scene;
    int scenarios_n;
    const char* file;
  };
  const Case cases[] = {{"farm", 2, "pc_farm"}, {"sc_farm", 2, "pc_sc_farm_2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    FrameworkGame g;
    global.scene = c.scene;
    global.scenarios_n = c.scenarios_n;
    tc::Ref<obj_test_item> inst = tc::create<obj_test_item>(512, 512, 0);
    ASSERT_TRUE(inst);
    // Starts as no surface. The call has to put the new one into this same variable, because the
    // checks below ask the renderer about it.
    tc::SurfaceId tap_surf = tc::kNoSurface;
    tc::LogCapture log;
    __gen_pix_count(*inst, tap_surf);
    EXPECT_TRUE(tc::renderer().surface_exists(tap_surf));
    EXPECT_EQ(tc::renderer().surface_width(tap_surf), 1024);
    const auto file = tc::storage().save_dir() / "pix_cnt" / c.file;
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 1024u);
    EXPECT_EQ(log.count("Save PIX CNT buff"), 1);
    // The scene name is a global that outlives g, so it is cleared by hand before the next case or
    // test.
    global.scene.clear();
  }
}

TEST(ColouringPixCount, ASceneNameThatLeavesItsFolderWritesNothing) {
  FrameworkGame g;
  global.scene = "../escape";
  tc::Ref<obj_test_item> inst = tc::create<obj_test_item>(0, 0, 0);
  ASSERT_TRUE(inst);
  tc::SurfaceId tap_surf = tc::kNoSurface;
  tc::LogCapture log;
  __gen_pix_count(*inst, tap_surf);
  // The log line marks a finished save, so a count of zero shows that the name was refused before
  // the block was written.
  EXPECT_EQ(log.count("Save PIX CNT buff"), 0);
  EXPECT_FALSE(std::filesystem::exists(tc::storage().save_dir() / "escape"));
  global.scene.clear();
}

}  // namespace
}  // namespace game::test
