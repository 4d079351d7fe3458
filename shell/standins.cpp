/*
 * Each room creation here does nothing but fit the view.
 */
#include "shell/standins.h"

#include "game/globals.h"
#include "game/rooms.h"
#include "shell/view.h"

namespace game {

void rm_menu_standin_create() { setup_view(); }
void rm_langSel_standin_create() { setup_view(); }

}  // namespace game
