#include "shorts/short_47/short_47.h"

#include "curriculum/short_rooms.h"
#include "game/globals.h"

namespace game {

TC_REGISTER_SHORT(47, obj_short_47_contr);

void obj_short_47_contr::on_create() {
  // The analytics name runs one ahead of the room number, as for 23 and 48.
  open_short("48", 0.7, 0.7, /*placeholder=*/true);
  // Nothing answers alarm 8: the repeat-task button stays hidden.
  task_start = TaskStart::none;
  // It plays no sound of its own, so leaving it stops none.
  stop_game_sounds_at_end = false;
  create_hand(global.g_scale, 1);
}

}  // namespace game
