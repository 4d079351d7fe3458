#include "curriculum/menu_rooms.h"

#include "curriculum/debug_room.h"
#include "curriculum/extra_games.h"
#include "curriculum/menu.h"
#include "game/rooms.h"
#include "platform/runtime/world.h"
#include "shell/services.h"

namespace game {

void add_menu_rooms(tc::World& w) {
  w.add_room(tc::Room{"rm_menu", rm_menu, 575, 1024, rm_menu_create});
  w.add_room(tc::Room{"rm_extra", rm_extra, 575, 1024, rm_extra_create});
  w.add_room(tc::Room{"rm_sdebug", rm_sdebug, 575, 1024, rm_sdebug_create});
  set_greeting_sink([](const std::string& hello) {
    if (auto menu = tc::world().first<obj_menu_control>()) menu->hello = hello;
  });
  // The Space key is heard from the first room on, whichever room that is.
  w.add_phase_hook(tc::Phase::RoomStart, [] {
    if (!tc::exists<obj_debug_key>()) tc::create<obj_debug_key>(0, 0, 0);
  });
}

}  // namespace game
