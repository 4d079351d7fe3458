#pragma once
// The telescope of short 41: a tap on its eyepiece zooms into the sky, a tap on its globe
// spins the globe once. Once zoomed it stays, frozen and invisible, for the rest of the game.
#include "kit/touchable.h"

namespace game {

inline constexpr const char* kShort41TelescopeSkeleton = "shorts/short_41/42_color_telescope_2.json";

class obj_short_41_telescope : public tc::Touchable {
  TC_KIND(obj_short_41_telescope, tc::Touchable)

 public:
  void on_create() override;
  /// Lets the globe play once: its track is cleared just before its last frames.
  void on_step() override;
  /// The zoom's end opens the sky.
  void on_animation_end(int track, const std::string& animation) override;
  /// Clipped to a square a unit wider than the scene, so no seam shows at its edge.
  void on_draw() override;
  /// Eyepiece, globe, or anywhere else on the telescope, at the primary pointer.
  void on_mt_release() override;

  // The whole scene square, whatever the picture's size.
  tc::HitRect mt_bbox() const override;

  // Where the taps take effect, in room units (edges included).
  static tc::HitRect eyepiece();
  static tc::HitRect globe();
};

}  // namespace game
