#pragma once
// The smallest stand-ins for what other parts of the game build later: the menu and language
// rooms as empty rooms.
#include <string>

// The age-gate controller lived here as a stand-in; its includers still find it through here.
#include "parents/age_input_controller.h"
#include "platform/runtime/instance.h"

namespace game {

// Creation code of the empty menu and language rooms.
void rm_menu_standin_create();
void rm_langSel_standin_create();

}  // namespace game
