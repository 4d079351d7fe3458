#pragma once
// Globals of the mini-game framework; one field per global, named as the game knows it.
namespace game {

struct FrameworkGlobals {
  // Centre of the scene square every short plays in; its controller sets both at creation.
  double g_x = 287.5;
  double g_y = 280 + 320 * (575.0 / 640.0);
};

}  // namespace game
