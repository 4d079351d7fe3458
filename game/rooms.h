#pragma once
// The game's rooms: their names and numbers. A short's room is found by its name,
// "rm_short_" followed by the short's number.
#include <string>

namespace game {

inline constexpr int rm_parental_info = 21;
inline constexpr int rm_extra = 25;
inline constexpr int rm_sdebug = 43;
inline constexpr int rm_start = 56;
inline constexpr int rm_menu = 63;
inline constexpr int rm_parental = 64;
inline constexpr int rm_langSel = 66;
inline constexpr int rm_swap = 70;
inline constexpr int rm_age_input = 71;

// Short rooms are numbered 100 + the short's number, so no short collides with the
// numbered rooms above.
inline constexpr int kShortRoomBase = 100;
inline constexpr int rm_short(int n) { return kShortRoomBase + n; }
inline constexpr bool is_short_room(int room) {
  return room >= kShortRoomBase && room <= kShortRoomBase + 58 && room != kShortRoomBase + 55;
}
inline constexpr int short_of_room(int room) { return is_short_room(room) ? room - kShortRoomBase : -1; }

// Every short number that has a room: 0 to 58 without 55.
inline constexpr bool short_has_room(int n) { return n >= 0 && n <= 58 && n != 55; }

// "rm_short_33" -> 133; the fixed names map to their numbers; anything else -1.
int room_number_by_name(const std::string& name);
std::string room_name(int number);

}  // namespace game
