/*
 * Loads the meadow's pictures and draws them back to front. The caller keeps the picture ids and
 * the cloud offsets between frames, and the draw itself advances the offsets, so drawing twice in
 * one frame would move the clouds twice.
 */
#include "shorts/common/meadow.h"

#include <cstddef>

#include "curriculum/short_globals.h"
#include "curriculum/short_task.h"
#include "game/globals.h"
#include "platform/gfx/renderer.h"
#include "shell/sprites.h"

namespace game {

MeadowPictures load_meadow(std::span<const MeadowCloud> clouds, std::span<int> cloud_pictures) {
  MeadowPictures p{load_sprite("spr_short_13_bg_back", "shorts/short_13/short_bg_back.png"),
                   load_sprite("spr_short_13_bg_front", "shorts/short_13/short_bg_front.png")};
  for (size_t i = 0; i < clouds.size() && i < cloud_pictures.size(); ++i)
    cloud_pictures[i] = load_sprite(clouds[i].cache, clouds[i].file);
  return p;
}

void draw_meadow(const MeadowPictures& pictures, std::span<const MeadowCloud> clouds,
                 std::span<const int> cloud_pictures, std::span<double> offsets) {
  const FrameworkGlobals& fw = framework_global();
  const double s = global.g_scale;
  tc::Renderer& r = tc::renderer();
  if (picture_exists(pictures.back)) r.draw_sprite(pictures.back, 0, fw.g_x, fw.g_y, s, s);
  clip_to_scene_square();
  for (size_t i = 0; i < clouds.size() && i < offsets.size(); ++i) {
    const MeadowCloud& k = clouds[i];
    // A cloud whose picture is absent is skipped here but still drifts below.
    if (i < cloud_pictures.size() && picture_exists(cloud_pictures[i]))
      r.draw_sprite(cloud_pictures[i], 0, fw.g_x + k.base_dx * s + offsets[i],
                    fw.g_y + k.base_dy * s, s, s);
    offsets[i] += k.drift;
    // The first cloud covers the 700 units from -270 to 430 at 0.175 a frame, so it comes round
    // about every 4000 frames.
    if (offsets[i] > k.limit) offsets[i] = k.restart;
  }
  r.reset_shader();
  if (picture_exists(pictures.front)) r.draw_sprite(pictures.front, 0, fw.g_x, fw.g_y, s, s);
}

}  // namespace game
