#pragma once
namespace tc {
class World;
}

namespace game {
// Adds the menu, the extra-games room and the debug room, the stand-ins the menu needs of
// the parents' area (an age room, unless one was added before), and the desktop Space key
// into the debug room. Call it after the parents' rooms and before the shell's stand-ins.
void add_menu_rooms(tc::World& w);
}  // namespace game
