#pragma once
// The framework's section of the globals, and the menu's globals the framework reads. Until
// the aggregate in game/globals.h embeds a section, it lives here on its own, so the
// framework builds either way.
#include <type_traits>

#include "game/globals.h"
#include "game/globals_framework.h"

namespace game {

template <class G>
FrameworkGlobals& framework_section(G& g) {
  if constexpr (std::is_base_of_v<FrameworkGlobals, G>) {
    return g;
  } else {
    static FrameworkGlobals own;
    return own;
  }
}
inline FrameworkGlobals& framework_global() { return framework_section(global); }

// `first_game_counter` belongs to the menu; a stand-in counter serves until it is embedded.
template <class G>
int& first_game_counter_of(G& g) {
  if constexpr (requires { g.first_game_counter; }) {
    return g.first_game_counter;
  } else {
    static int own = 0;
    return own;
  }
}
inline int& first_game_counter() { return first_game_counter_of(global); }

// Back to a fresh run's values, also for a section not yet embedded in `global`.
inline void reset_framework_globals() {
  framework_global() = FrameworkGlobals{};
  first_game_counter() = 0;
}

}  // namespace game
