// The canvas on the program's own GL platform: while it opens, the window shows the backdrop
// and the snapshot of the scene square hanging from the "scene" bone, never the live room.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/options.h"
#include "app/platform.h"
#include "curriculum/short_buttons.h"
#include "curriculum/short_canvas.h"
#include "curriculum/short_controller.h"
#include "curriculum/short_globals.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"
#include "shell/room_table.h"
#include "shell/rooms.h"
#include "shell/touch_pool.h"
#include "shell/view.h"

namespace game {
namespace {

constexpr tc::Colour kTop = 0x00C000;     // green: the upper half of the scene
constexpr tc::Colour kBottom = 0x0000E0;  // red: the lower half

// Paints the scene square in two halves so the snapshot's rows can be told apart.
class obj_painted_contr : public ShortController {
  TC_KIND(obj_painted_contr, ShortController)

 public:
  void on_create() override {
    open_short("painted", 1, 1, true);
    create_hand(global.g_scale, global.g_scale);
  }
  void on_draw() override {
    const FrameworkGlobals& fw = framework_global();
    const double h = 320 * global.g_scale;
    tc::renderer().fill_rect(fw.g_x - h, fw.g_y - h, fw.g_x + h, fw.g_y, kTop);
    tc::renderer().fill_rect(fw.g_x - h, fw.g_y, fw.g_x + h, fw.g_y + h, kBottom);
  }
};

struct Rgb {
  int r, g, b;
};
Rgb at(const tc::Image& img, double x, double y) {
  const uint8_t* p = img.at(static_cast<int>(x), static_cast<int>(y));
  return {p[0], p[1], p[2]};
}
bool is_top(Rgb c) { return c.g > 150 && c.r < 60 && c.b < 60; }
bool is_bottom(Rgb c) { return c.r > 150 && c.g < 60 && c.b < 60; }

class CanvasPixels : public ::testing::Test {
 protected:
  CanvasPixels() : platform(options()) {
    tc::set_log_to_stderr(false);
    reset_globals();
    platform.attach(world);
    platform.renderer().set_keep_presented(true);
    world.add_room(tc::Room{"rm_short_5", rm_short(5), 575, 1024, [] {
      if (tc::world().count(obj_mtPool::kind_info()) == 0) tc::create<obj_mtPool>(0, 0, -1);
      setup_view();
      create_short_btns(rm_short(5), obj_painted_contr::kind_info());
    }});
    add_shell_rooms(world);
  }
  ~CanvasPixels() override {
    std::error_code ec;
    std::filesystem::remove_all(save, ec);
  }
  tc::Options options() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tc-canvas-XXXXXX").string();
    save = ::mkdtemp(pattern.data());
    tc::Options o;
    o.headless = true;
    o.save_dir = save.string();
    return o;
  }
  // The room point's window pixel.
  tc::Point window_px(double x, double y) {
    const obj_short_canvas* c = world.first<obj_short_canvas>().get();
    return {c->dx + (x - global.view_x) / c->k_w, c->dy + (y - global.view_y) / c->k_h};
  }

  std::filesystem::path save;
  tc::Platform platform;
  tc::World world;
};

TEST_F(CanvasPixels, OpeningUnrollsTheSnapshotFromTheTopAndHidesTheLiveRoom) {
  world.start(rm_short(5));
  world.step_frame();
  obj_short_canvas* c = world.first<obj_short_canvas>().get();
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->spr_game, tc::kNoPicture) << "the first frame is captured";
  const double g = global.g_scale;
  const double cx = framework_global().g_x;
  {
    const tc::Image& img = platform.renderer().last_presented();
    ASSERT_FALSE(img.empty());
    tc::Point mid = window_px(cx, 280 + 320 * g);
    EXPECT_FALSE(is_top(at(img, mid.x, mid.y)) || is_bottom(at(img, mid.x, mid.y)))
        << "held on its first frame, the canvas shows none of the scene";
  }
  // Half-way through "open" the lower half of the snapshot hangs in the upper half of the
  // square; the square's lower half still shows the backdrop.
  for (int i = 0; i < 600 && c->_yy < 280 + 330 * g; ++i) world.step_frame();
  world.step_frame();
  ASSERT_EQ(c->state, 0);
  const tc::Image& img = platform.renderer().last_presented();
  tc::Point upper = window_px(cx, 280 + 100 * g);
  tc::Point lower = window_px(cx, 280 + 600 * g);
  EXPECT_TRUE(is_bottom(at(img, upper.x, upper.y)));
  const Rgb below = at(img, lower.x, lower.y);
  EXPECT_FALSE(is_top(below) || is_bottom(below)) << "the live room is held back";

  // Open: the live room is shown as it is.
  for (int i = 0; i < 600 && c->state != 1; ++i) world.step_frame();
  world.step_frame();
  ASSERT_EQ(c->state, 1);
  const tc::Image& open = platform.renderer().last_presented();
  tc::Point top = window_px(cx, 280 + 100 * g);
  tc::Point bottom = window_px(cx, 280 + 600 * g);
  EXPECT_TRUE(is_top(at(open, top.x, top.y)));
  EXPECT_TRUE(is_bottom(at(open, bottom.x, bottom.y)));
}

}  // namespace
}  // namespace game
