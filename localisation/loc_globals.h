#pragma once
// The localisation section of the globals. Until the aggregate in game/globals.h embeds it,
// the section lives here on its own, so this part builds either way.
#include <type_traits>

#include "game/globals.h"
#include "game/globals_localisation.h"

namespace game {

template <class G>
LocalisationGlobals& localisation_section(G& g) {
  if constexpr (std::is_base_of_v<LocalisationGlobals, G>) {
    return g;
  } else {
    static LocalisationGlobals own;
    return own;
  }
}

inline LocalisationGlobals& loc_global() { return localisation_section(global); }

}  // namespace game
