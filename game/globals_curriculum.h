#pragma once
// Globals of the curriculum part of the game; one field per global, named as the game knows it.
namespace game {
struct CurriculumGlobals {};
}  // namespace game
