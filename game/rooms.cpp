/*
 * Turns room names into numbers and back. Both directions try one shared table of fixed rooms
 * first and then treat shorts by rule, as a prefix plus the short's number. A name without a room
 * gives -1, a number without one an empty string.
 */
#include "game/rooms.h"

#include <charconv>
#include <map>

namespace game {
namespace {
const std::map<std::string, int>& fixed_rooms() {
  static const std::map<std::string, int> rooms = {
      {"rm_parental_info", rm_parental_info}, {"rm_extra", rm_extra},
      {"rm_sdebug", rm_sdebug},               {"rm_start", rm_start},
      {"rm_menu", rm_menu},                   {"rm_parental", rm_parental},
      {"rm_langSel", rm_langSel},             {"rm_swap", rm_swap},
      {"rm_age_input", rm_age_input},
  };
  return rooms;
}
}  // namespace

int room_number_by_name(const std::string& name) {
  if (auto it = fixed_rooms().find(name); it != fixed_rooms().end()) return it->second;
  const std::string prefix = "rm_short_";
  if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return -1;
  int n = -1;
  const char* b = name.data() + prefix.size();
  const char* e = name.data() + name.size();
  auto [p, ec] = std::from_chars(b, e, n);
  // Nothing may follow the digits and a leading zero is refused: "rm_short_7" gives 107, while
  // "rm_short_07" and "rm_short_7a" give -1.
  if (ec != std::errc() || p != e || (name.size() > prefix.size() + 1 && *b == '0')) return -1;
  return short_has_room(n) ? rm_short(n) : -1;
}

std::string room_name(int number) {
  for (const auto& [name, n] : fixed_rooms())
    if (n == number) return name;
  if (is_short_room(number)) return "rm_short_" + std::to_string(short_of_room(number));
  return "";
}

}  // namespace game
