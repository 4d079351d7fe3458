/*
 * Flies a picture in a straight line through the scene square. Creation draws one of three
 * crossings at random, which fixes the start, the mirroring and the move per step. Stepping waits
 * for go, set by the telescope at the end of its zoom, and stops for good once finish is set.
 */
#include "shorts/short_41/comet.h"

#include "curriculum/short_controller.h"
#include "curriculum/short_globals.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "platform/runtime/random.h"
#include "platform/runtime/world.h"

namespace game {

TC_REGISTER_KIND(obj_short_41_comet);

void obj_short_41_comet::on_create() {
  take_skeleton(*this, kShort41CometSkeleton, "spr_short_41_comet");
  play_animation(*this, "fly");
  take_entry(static_cast<int>(tc::rng().int_range(1, 3)));
}

void obj_short_41_comet::take_entry(int n) {
  const FrameworkGlobals& fw = framework_global();
  const double sc = global.g_scale;
  entry = n;
  image_xscale = image_yscale = sc;
  switch (n) {
    case 2:  // from the top left, mirrored
      x = fw.g_x - 340 * sc;
      y = kSceneTop;
      image_xscale = -sc;
      dx = 14 * sc;
      dy = 12 * sc;
      break;
    case 3:  // from the lower right, upside down
      x = fw.g_x + 340 * sc;
      y = kSceneTop + 500 * sc;
      image_yscale = -sc;
      dx = -14 * sc;
      dy = -12 * sc;
      break;
    default:  // from the top right
      entry = 1;
      x = fw.g_x + 340 * sc;
      y = kSceneTop;
      dx = -14 * sc;
      dy = 12 * sc;
      break;
  }
}

void obj_short_41_comet::on_step() {
  if (go != 1 || finish == 1) return;
  x += dx;
  y += dy;
  const FrameworkGlobals& fw = framework_global();
  const double end = 600 * global.g_scale;
  // Crossing 2 is the only one that moves right, so it alone ends past the right limit. At scale 1
  // it goes from -340 to beyond 600 in moves of 14, which takes 68 steps.
  const bool across = entry == 2 ? x > fw.g_x + end : x < fw.g_x - end;
  if (across) {
    finish = 1;
    image_alpha = 0;
  }
}

void obj_short_41_comet::on_draw() {
  clip_to_scene_square();
  draw_self();
  tc::renderer().reset_shader();
}

}  // namespace game
