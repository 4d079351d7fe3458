#include "shorts/short_7/short_7.h"

#include "curriculum/short_rooms.h"
#include "game/globals.h"

namespace game {

TC_REGISTER_SHORT(7, obj_short_7_contr);

void obj_short_7_contr::on_create() {
  open_short("colored_ice_cream", 0.7, 0.7, /*placeholder=*/true);
  // No task start: the repeat-task button never comes on screen.
  task_start = TaskStart::none;
  create_hand(global.g_scale, global.g_scale);
}

}  // namespace game
