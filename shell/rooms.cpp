/*
 * Empties the queue of loaded pictures before asking the world for another room, so a room's
 * pictures go when it is left.
 */
#include "shell/rooms.h"

#include "game/globals.h"
#include "game/rooms.h"
#include "shell/sprites.h"

namespace game {

void FreeRes() {
  while (!global.load_res.empty()) {
    int sprite = global.load_res.front();
    // Popped before the check, so a stale or repeated id is simply dropped.
    global.load_res.pop_front();
    if (picture_exists(sprite)) free_sprite(sprite);
  }
}

void room_goto_f(int room) {
  if (room == rm_start) return;
  FreeRes();
  global.next_room = room;
  tc::world().goto_room(room);
}

tc::InstRef instance_create(double x, double y, const tc::KindInfo& kind) {
  return tc::world().create(kind, x, y, -1);
}

std::string room_get_name(int room) {
  if (tc::has_world()) {
    if (const tc::Room* r = tc::world().room(room)) return r->name;
  }
  return game::room_name(room);
}

}  // namespace game
