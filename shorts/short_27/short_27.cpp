#include "shorts/short_27/short_27.h"

#include "curriculum/short_rooms.h"
#include "game/globals.h"

namespace game {

TC_REGISTER_SHORT(27, obj_short_27_contr);

void obj_short_27_contr::on_create() {
  open_short("colored_chewing_gum", 0.7, 0.7, /*placeholder=*/true);
  task_start = TaskStart::direct;
  task_hint_seconds = 10;
  hint_repeat_seconds = 14;
  // It plays no sound of its own, so leaving it stops none.
  stop_game_sounds_at_end = false;
  create_hand(global.g_scale, 1);
}

}  // namespace game
