#pragma once
// A run of the game's rooms on the program's own platform (headless GL, loopback audio, real
// storage in a fresh save folder), entered from a plain room that makes the run's objects as
// the splash would; the menu, the shorts and the shell's rooms are there.
//
// Headless, the renderer draws only pixels that are read, so a plain run's frame is its
// logic and draw-pass bookkeeping. draw_every_frame() turns that off: from then on each
// frame is drawn and presented into the headless GL frame, as a window draws it, and step()
// waits for GL to finish the frame, so its time includes the rasteriser's.
#include <filesystem>

#include "app/platform.h"
#include "bench/headless_run.h"
#include "curriculum/menu_rooms.h"
#include "curriculum/short_canvas.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_rooms.h"
#include "curriculum/shorts_map.h"
#include "game/globals.h"
#include "game/rooms.h"
#include "platform/gfx/gl_renderer.h"
#include "platform/gfx/renderer.h"
#include "platform/input/attach.h"
#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"
#include "shell/metrics.h"
#include "shell/room_table.h"
#include "shell/rooms.h"
#include "shell/touch_pool.h"

namespace tc::bench {

struct GameRun {
  explicit GameRun(const std::filesystem::path& save) : platform(headless_options(save)) {
    set_log_to_stderr(false);
    // A fresh run's values, as a first start with an empty save folder has them, whatever
    // the benchmarks before this one in the same process left behind.
    game::reset_globals();
    game::reset_framework_globals();
    game::global.current_mod = "en";
    game::global.shorts_map = game::fresh_shorts_map();
    game::global.short_color = 13452583;
    game::global.short_color_name = "blue";
    platform.attach(world);
    game::add_menu_rooms(world);
    game::add_short_rooms(world);
    game::add_shell_rooms(world);
    world.add_room(Room{"rm_boot", 1, 575, 1024, [] {
                          create<game::obj_mtPool>(0, 0, -1);
                          create<game::obj_metric_control>(0, 0, 0);
                        }});
    world.start(1);
  }
  // Asks for the room and runs the frame that enters it.
  void enter(int room) {
    game::room_goto_f(room);
    world.step_frame();
  }
  game::obj_short_canvas* canvas() { return world.first<game::obj_short_canvas>().get(); }
  // Into a short and past its canvas's opening, so the game is in play.
  void play_short(int n) {
    enter(game::rm_short(n));
    for (int i = 0; i < 900 && !(canvas() && canvas()->state == 1); ++i) world.step_frame();
    for (int i = 0; i < 120; ++i) world.step_frame();
  }
  // Fingers reach the game through the process's input state, as the program's own do. A
  // finger a former run in the same process left down must not stay down.
  void take_input() {
    input().reset();
    attach_input(world, input());
  }
  // Every frame from now on is drawn for real. False when there is no GL context to draw
  // into (the run then draws nothing, whatever the policy).
  bool draw_every_frame() {
    platform.renderer().set_frame_policy(FramePolicy::every_frame);
    gl = dynamic_cast<GlRenderer*>(&platform.renderer());
    return gl != nullptr;
  }
  // One frame; with `draw` false its draw passes are left out (the logic alone).
  void step(bool draw = true) {
    world.step_frame(draw);
    if (draw && gl) gl->finish();
  }
  Platform platform;
  World world;
  GlRenderer* gl = nullptr;  // set by draw_every_frame
};

}  // namespace tc::bench
