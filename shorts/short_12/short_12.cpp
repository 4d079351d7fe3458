/*
 * Opens the short, sets its hint timings and creates the help hand; everything else is left to the
 * ShortController base.
 */
#include "shorts/short_12/short_12.h"

#include "curriculum/short_rooms.h"
#include "game/globals.h"

namespace game {

TC_REGISTER_SHORT(12, obj_short_12_contr);

void obj_short_12_contr::on_create() {
  open_short("color_rescue", 0.7, 0.7, /*placeholder=*/true);
  task_start = TaskStart::direct;
  task_hint_seconds = 10;
  hint_repeat_seconds = 14;
  create_hand(global.g_scale, global.g_scale);
}

}  // namespace game
