/*
 * Registers the shell's rooms with the world, each with its size and the function that fills it.
 */
#include "shell/room_table.h"

#include "game/rooms.h"
#include "platform/runtime/world.h"
#include "shell/standins.h"
#include "shell/startup.h"
#include "shell/swap_room.h"

namespace game {

void add_shell_rooms(tc::World& w) {
  w.add_room(tc::Room{"rm_start", rm_start, 575, 1024, rm_start_create});
  w.add_room(tc::Room{"rm_swap", rm_swap, 575, 1024, rm_swap_create});
  // A menu room added before this call is kept; the language room follows the same rule.
  if (!w.room(rm_menu))
    w.add_room(tc::Room{"rm_menu", rm_menu, 575, 1024, rm_menu_standin_create});
  if (!w.room(rm_langSel))
    w.add_room(tc::Room{"rm_langSel", rm_langSel, 575, 1024, rm_langSel_standin_create});
}

}  // namespace game
