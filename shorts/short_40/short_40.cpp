/*
 * Opens short 40 as a placeholder named colored_boats, without a repeat-task button.
 */
#include "shorts/short_40/short_40.h"

#include "curriculum/short_rooms.h"

namespace game {

TC_REGISTER_SHORT(40, obj_short_40_contr);

void obj_short_40_contr::on_create() {
  open_placeholder("colored_boats", /*repeat_task_button=*/false);
}

}  // namespace game
