/*
 * Registers room 25 and opens it as a placeholder, again without a repeat-task button.
 */
#include "shorts/short_25/short_25.h"

#include "curriculum/short_rooms.h"

namespace game {

TC_REGISTER_SHORT(25, obj_short_25_contr);

void obj_short_25_contr::on_create() {
  open_placeholder("colored_wiring_builder", /*repeat_task_button=*/false);
}

}  // namespace game
