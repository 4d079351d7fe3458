#include "shorts/short_47/short_47.h"

#include "curriculum/short_rooms.h"

namespace game {

TC_REGISTER_SHORT(47, obj_short_47_contr);

void obj_short_47_contr::on_create() {
  // The analytics name runs one ahead of the room number, as for 23 and 48.
  open_placeholder("48", /*repeat_task_button=*/false);
}

}  // namespace game
