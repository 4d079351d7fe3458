/*
 * Registers room 27 as a placeholder, this time with the repeat-task button.
 */
#include "shorts/short_27/short_27.h"

#include "curriculum/short_rooms.h"

namespace game {

TC_REGISTER_SHORT(27, obj_short_27_contr);

void obj_short_27_contr::on_create() {
  open_placeholder("colored_chewing_gum", /*repeat_task_button=*/true);
}

}  // namespace game
