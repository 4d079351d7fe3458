/*
 * Opens the placeholder for short 18, with its repeat-task button switched off.
 */
#include "shorts/short_18/short_18.h"

#include "curriculum/short_rooms.h"

namespace game {

TC_REGISTER_SHORT(18, obj_short_18_contr);

void obj_short_18_contr::on_create() {
  open_placeholder("flower_and_petal", /*repeat_task_button=*/false);
}

}  // namespace game
