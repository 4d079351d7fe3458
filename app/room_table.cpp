#include "app/room_table.h"

#include "game/rooms.h"
#include "platform/runtime/world.h"
#include "shell/room_table.h"

namespace tc {

void add_game_rooms(World& w, int /*os_type*/) {
  // The shell goes last: it fills in stand-ins for rooms no other part has added.
  game::add_shell_rooms(w);
}

int first_room() { return game::rm_start; }

}  // namespace tc
