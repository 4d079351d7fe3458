#include "shorts/short_48/short_48.h"

#include "curriculum/short_rooms.h"

namespace game {

TC_REGISTER_SHORT(48, obj_short_48_contr);

void obj_short_48_contr::on_create() {
  // The analytics name runs one ahead of the room number, as for 23 and 47.
  open_placeholder("49", /*repeat_task_button=*/false);
}

}  // namespace game
