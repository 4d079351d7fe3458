/*
 * Registers room 24 and opens it as a placeholder without a repeat-task button.
 */
#include "shorts/short_24/short_24.h"

#include "curriculum/short_rooms.h"

namespace game {

TC_REGISTER_SHORT(24, obj_short_24_contr);

void obj_short_24_contr::on_create() {
  open_placeholder("color_paint_builder", /*repeat_task_button=*/false);
}

}  // namespace game
