#pragma once
// Room changes of the whole game, and the small creation helpers every object uses.
#include <sstream>
#include <string>

#include "platform/runtime/kind.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"

namespace game {

// Frees every run-time picture, records the room in `next_room` and changes to it at the
// end of this frame. The start room is never re-entered: a request for it does nothing.
void room_goto_f(int room);

// Frees every picture queued in `load_res` that still exists.
void FreeRes();

// A new instance at depth -1.
template <class T>
tc::Ref<T> instance_create(double x, double y) {
  return tc::create<T>(x, y, -1);
}
tc::InstRef instance_create(double x, double y, const tc::KindInfo& kind);

// The name of a room as the game knows it ("rm_menu", "rm_short_8"); "" for none.
std::string room_get_name(int room);

// Each value as one line of the debug log.
template <class... Ts>
void dlog(const Ts&... values) {
  auto one = [](const auto& v) {
    std::ostringstream s;
    s << v;
    tc::debug_log(s.str());
  };
  (one(values), ...);
}

}  // namespace game
