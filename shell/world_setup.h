#pragma once
// Connects a world to a renderer the way every run draws: the draw passes, the window
// cleared to the renderer's window colour, the default draw of an instance's picture or
// skeleton, and which sprite ids animate as framed pictures.
namespace tc {
class Renderer;
class World;
}  // namespace tc

namespace game {
void attach_drawing(tc::World& w, tc::Renderer& r);
}  // namespace game
