#pragma once
namespace tc {
class World;
}

namespace game {
// Adds the parents' room, the colour-progress room and the age room, and puts the parental gate
// behind the menu's parents' button. Call it before the shell's rooms, which fill in stand-ins
// only where no room of that number exists.
void add_parents_rooms(tc::World& w);
}  // namespace game
