/*
 * Registers three rooms with their creation functions and installs the function that opens the
 * parental gate.
 */
#include "parents/parents_rooms.h"

#include "curriculum/menu_buttons.h"
#include "game/rooms.h"
#include "parents/age_window.h"
#include "parents/captcha.h"
#include "parents/parental_info.h"
#include "parents/parental_room.h"
#include "platform/runtime/world.h"

namespace game {

void add_parents_rooms(tc::World& w) {
  w.add_room(tc::Room{"rm_parental", rm_parental, 575, 1024, rm_parental_create});
  w.add_room(tc::Room{"rm_parental_info", rm_parental_info, 575, 1024, rm_parental_info_create});
  w.add_room(tc::Room{"rm_age_input", rm_age_input, 575, 1024, rm_age_input_create});
  // No wr_ev is passed on, so it defaults to -1 and a requester coming this way hears only of a
  // right answer.
  set_parental_gate_opener([](tc::InstRef requester, int ev) { captcha(requester, ev); });
}

}  // namespace game
