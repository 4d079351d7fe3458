#pragma once
// Everything the game adds to a fresh world before its first room: every room with its
// creation code, and the hooks the parts install in one another.
namespace tc {
class World;
void set_up_game(World& w, int os_type);
int first_room();
}  // namespace tc
