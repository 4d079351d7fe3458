#pragma once
// The menu section of the globals. Until the aggregate in game/globals.h embeds it, the
// section lives here on its own, so this part builds either way.
#include <type_traits>

#include "game/globals.h"
#include "game/globals_menu.h"

namespace game {

template <class G>
MenuGlobals& menu_section(G& g) {
  if constexpr (std::is_base_of_v<MenuGlobals, G>) {
    return g;
  } else {
    static MenuGlobals own;
    return own;
  }
}

inline MenuGlobals& menu_global() { return menu_section(global); }

}  // namespace game
