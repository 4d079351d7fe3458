#include "shorts/short_25/short_25.h"

#include "curriculum/short_rooms.h"
#include "game/globals.h"

namespace game {

TC_REGISTER_SHORT(25, obj_short_25_contr);

void obj_short_25_contr::on_create() {
  open_short("colored_wiring_builder", 0.7, 0.7, /*placeholder=*/true);
  // Nothing answers alarm 8: the repeat-task button stays hidden.
  task_start = TaskStart::none;
  // It plays no sound of its own, so leaving it stops none.
  stop_game_sounds_at_end = false;
  create_hand(global.g_scale, 1);
}

}  // namespace game
