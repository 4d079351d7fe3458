#pragma once
// The meadow that short 13 drew first and other shorts stand on too: a back picture (sky,
// far hills), clouds drifting slowly to the right across the sky, and a front hill over them.
// Every picture is loaded under short 13's cached names, so the shorts share one copy.
#include <array>
#include <span>

namespace game {

struct MeadowCloud {
  const char* file;
  const char* cache;
  double base_dx, base_dy;  // from the scene centre, times g_scale
  double drift;             // room units a drawn frame
  double limit, restart;    // room units: past the limit the offset jumps back to restart
};

// Short 13's three clouds.
inline constexpr std::array<MeadowCloud, 3> kMeadowClouds{{
    {"shorts/short_13/cloud_2.png", "spr_short_13_bg_cloud1", -140, -280, 0.175, 430, -270},
    {"shorts/short_13/cloud_1.png", "spr_short_13_bg_cloud2", 110, -285, 0.175, 240, -460},
    {"shorts/short_13/cloud_0.png", "spr_short_13_bg_cloud3", 150, -270, 0.18, 150, -560},
}};

struct MeadowPictures {
  int back;
  int front;
};

// The back and front pictures, and each cloud's picture into `cloud_pictures` (same order).
MeadowPictures load_meadow(std::span<const MeadowCloud> clouds, std::span<int> cloud_pictures);

// The back picture, the clouds clipped to the scene square, then the front picture, each
// centred on the scene square at g_scale. Every cloud drifts once it is drawn: its offset
// (in room units, one per cloud) grows by its drift and wraps past its limit.
void draw_meadow(const MeadowPictures& pictures, std::span<const MeadowCloud> clouds,
                 std::span<const int> cloud_pictures, std::span<double> offsets);

}  // namespace game
