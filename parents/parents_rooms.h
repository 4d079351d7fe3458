#pragma once
namespace tc {
class World;
}

namespace game {
// Adds the parents' room, the colour-progress room and the age room. Call it before the menu's
// and the shell's rooms, which fill in stand-ins only where no room of that number exists.
void add_parents_rooms(tc::World& w);
}  // namespace game
