#pragma once
// Every room of the game, registered with its creation code.
namespace tc {
class World;
void add_game_rooms(World& w, int os_type);
int first_room();
}  // namespace tc
