#pragma once
// The smallest stand-ins for what other parts of the game build later: the menu and language
// rooms as empty rooms.
#include <string>

#include "platform/runtime/instance.h"

namespace game {

// Creation code of the empty menu and language rooms.
void rm_menu_standin_create();
void rm_langSel_standin_create();

}  // namespace game
