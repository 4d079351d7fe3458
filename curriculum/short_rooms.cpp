/*
 * Collects the shorts' controllers in a table and makes a room of each entry. The table fills
 * through register_short during static initialization, so add_short_rooms must run after that; a
 * number registered twice keeps the later controller.
 */
#include "curriculum/short_rooms.h"

#include <string>

#include "curriculum/short_buttons.h"
#include "game/rooms.h"
#include "platform/runtime/world.h"
#include "shell/view.h"

namespace game {

std::map<int, const tc::KindInfo*>& short_controllers() {
  // A local static exists from the first call on, whatever order the source files are initialized
  // in.
  static std::map<int, const tc::KindInfo*> table;
  return table;
}

bool register_short(int number, const tc::KindInfo& controller) {
  short_controllers()[number] = &controller;
  return true;
}

void add_short_rooms(tc::World& w) {
  for (const auto& [number, kind] : short_controllers()) {
    const int room = rm_short(number);
    const tc::KindInfo* controller = kind;
    // The callback can run after the loop is over, so it holds copies of the room and the pointer.
    w.add_room(tc::Room{"rm_short_" + std::to_string(number), room, 575, 1024,
                        [room, controller] {
                          setup_view();
                          create_short_btns(room, *controller);
                        }});
  }
}

}  // namespace game
