/*
 * Opens the placeholder for short 15, with its repeat-task button switched on.
 */
#include "shorts/short_15/short_15.h"

#include "curriculum/short_rooms.h"

namespace game {

TC_REGISTER_SHORT(15, obj_short_15_contr);

void obj_short_15_contr::on_create() {
  open_placeholder("colored_egg_cooking", /*repeat_task_button=*/true);
}

}  // namespace game
