/*
 * Registers short 39 and opens its placeholder, with the repeat-task button turned off.
 */
#include "shorts/short_39/short_39.h"

#include "curriculum/short_rooms.h"

namespace game {

TC_REGISTER_SHORT(39, obj_short_39_contr);

void obj_short_39_contr::on_create() {
  open_placeholder("color_watering", /*repeat_task_button=*/false);
}

}  // namespace game
