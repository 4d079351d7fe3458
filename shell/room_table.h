#pragma once
namespace tc {
class World;
}

namespace game {
// Adds the shell's rooms: the start room and the swap room, and stand-ins for the menu and
// language rooms where no room of that number was added yet (so call it after the others).
void add_shell_rooms(tc::World& w);
}  // namespace game
