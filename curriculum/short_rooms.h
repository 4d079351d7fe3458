#pragma once
// Every short's room, "rm_short_" and its number, whose creation code fits the view and
// calls `create_short_btns` with the short's controller. Each short registers its controller
// with TC_REGISTER_SHORT in its own source file.
#include <map>

#include "platform/runtime/kind.h"

namespace tc {
class World;
}

namespace game {

// Adds the room of every registered short.
void add_short_rooms(tc::World& w);

// Short number -> controller kind, for every short built into the game.
std::map<int, const tc::KindInfo*>& short_controllers();
bool register_short(int number, const tc::KindInfo& controller);

}  // namespace game

// At namespace scope in the short's .cpp: TC_REGISTER_SHORT(7, obj_short_7_contr).
#define TC_REGISTER_SHORT(Number, Controller)                                     \
  TC_REGISTER_KIND(Controller);                                                   \
  static const bool tc_short_registered_##Number =                                \
      ::game::register_short(Number, Controller::kind_info())
