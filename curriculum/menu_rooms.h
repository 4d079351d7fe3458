#pragma once
namespace tc {
class World;
}

namespace game {
// Adds the menu, the extra-games room and the debug room, and the desktop Space key into the
// debug room. Call it before the shell's stand-ins, which fill in a menu room otherwise.
void add_menu_rooms(tc::World& w);
}  // namespace game
