/*
 * Registers short 34 and opens it as a placeholder, without a repeat-task button.
 */
#include "shorts/short_34/short_34.h"

#include "curriculum/short_rooms.h"

namespace game {

TC_REGISTER_SHORT(34, obj_short_34_contr);

void obj_short_34_contr::on_create() {
  open_placeholder("colored_concrete_mixer", /*repeat_task_button=*/false);
}

}  // namespace game
