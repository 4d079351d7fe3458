#pragma once
// The smallest stand-ins for what other parts of the game build later: the age-gate
// controller, and the menu and language rooms as empty rooms.
#include <string>

#include "platform/runtime/instance.h"

namespace game {

// Lives for the whole run; asks for the age gate when the consent service wants one.
class obj_age_input_controller : public tc::Instance {
  TC_KIND(obj_age_input_controller, tc::Instance)

 public:
  int NameRoomMenu = -1;

  void on_create() override;
  void on_async(const tc::AsyncMap& notice) override;
};

// Creation code of the empty menu and language rooms.
void rm_menu_standin_create();
void rm_langSel_standin_create();

}  // namespace game
