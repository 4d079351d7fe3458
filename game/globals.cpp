/*
 * Defines the one shared game state and restores its default values.
 */
#include "game/globals.h"

namespace game {
Globals global;
void reset_globals() { global = Globals{}; }
}  // namespace game
