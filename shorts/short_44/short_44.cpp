#include "shorts/short_44/short_44.h"

#include "curriculum/short_rooms.h"
#include "game/globals.h"

namespace game {

TC_REGISTER_SHORT(44, obj_short_44_contr);

void obj_short_44_contr::on_create() {
  open_short("color_compressor", 0.7, 0.7, /*placeholder=*/true);
  // Nothing answers alarm 8: the repeat-task button stays hidden.
  task_start = TaskStart::none;
  // It plays no sound of its own, so leaving it stops none.
  stop_game_sounds_at_end = false;
  create_hand(global.g_scale, 1);
}

}  // namespace game
