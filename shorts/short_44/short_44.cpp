/*
 * Registers short 44 and opens it as a placeholder without a repeat-task button.
 */
#include "shorts/short_44/short_44.h"

#include "curriculum/short_rooms.h"

namespace game {

TC_REGISTER_SHORT(44, obj_short_44_contr);

void obj_short_44_contr::on_create() {
  open_placeholder("color_compressor", /*repeat_task_button=*/false);
}

}  // namespace game
