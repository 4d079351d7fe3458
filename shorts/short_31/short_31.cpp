/*
 * Registers short 31 and opens it as a placeholder, without a repeat-task button.
 */
#include "shorts/short_31/short_31.h"

#include "curriculum/short_rooms.h"

namespace game {

TC_REGISTER_SHORT(31, obj_short_31_contr);

void obj_short_31_contr::on_create() {
  open_placeholder("color_shooting_from_gun", /*repeat_task_button=*/false);
}

}  // namespace game
