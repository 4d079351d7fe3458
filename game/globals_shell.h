#pragma once
// Globals of the shell part of the game; one field per global, named as the game knows it.
namespace game {
struct ShellGlobals {};
}  // namespace game
