#include "shorts/short_23/short_23.h"

#include "curriculum/short_rooms.h"

namespace game {

TC_REGISTER_SHORT(23, obj_short_23_contr);

void obj_short_23_contr::on_create() {
  // The analytics name runs one ahead of the room number here, as for 47 and 48.
  open_placeholder("24", /*repeat_task_button=*/false);
}

}  // namespace game
