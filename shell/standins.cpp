#include "shell/standins.h"

#include "game/globals.h"
#include "game/rooms.h"
#include "shell/view.h"

namespace game {

TC_REGISTER_KIND(obj_age_input_controller);

void obj_age_input_controller::on_create() {
  persistent = true;
  global.show_age_window = 0;
  NameRoomMenu = rm_menu;
}

void obj_age_input_controller::on_async(const tc::AsyncMap& notice) {
  if (!notice.is_object() || notice.value("id", "") != "consent") return;
  if (notice.value("action", "") == "age_gate" && global.show_age_window == 0)
    global.show_age_window = 1;
}

void rm_menu_standin_create() { setup_view(); }
void rm_langSel_standin_create() { setup_view(); }

}  // namespace game
