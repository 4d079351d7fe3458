#pragma once
// Globals of the audio part of the game; one field per global, named as the game knows it.
namespace game {
struct AudioGlobals {};
}  // namespace game
