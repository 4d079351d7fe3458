/*
 * Opens the placeholder for short 16, with its repeat-task button switched off.
 */
#include "shorts/short_16/short_16.h"

#include "curriculum/short_rooms.h"

namespace game {

TC_REGISTER_SHORT(16, obj_short_16_contr);

void obj_short_16_contr::on_create() {
  open_placeholder("color_smoothie", /*repeat_task_button=*/false);
}

}  // namespace game
