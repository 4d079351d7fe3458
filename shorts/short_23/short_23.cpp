#include "shorts/short_23/short_23.h"

#include "curriculum/short_rooms.h"
#include "game/globals.h"

namespace game {

TC_REGISTER_SHORT(23, obj_short_23_contr);

void obj_short_23_contr::on_create() {
  // The analytics name runs one ahead of the room number here, as for 47 and 48.
  open_short("24", 0.7, 0.7, /*placeholder=*/true);
  // Nothing answers alarm 8: the repeat-task button stays hidden.
  task_start = TaskStart::none;
  // It plays no sound of its own, so leaving it stops none.
  stop_game_sounds_at_end = false;
  create_hand(global.g_scale, 1);
}

}  // namespace game
