#pragma once
// Globals of the touch part of the game; one field per global, named as the game knows it.
namespace game {
struct TouchGlobals {
  int dlg_layout = 0;  // desktop dialog layout aid on (Tab)
};
}  // namespace game
