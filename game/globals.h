#pragma once
// Every `global.` variable of the game, grouped by the part that owns it. Read and
// written as `global.name` everywhere.
#include "game/globals_audio.h"
#include "game/globals_curriculum.h"
#include "game/globals_framework.h"
#include "game/globals_localisation.h"
#include "game/globals_menu.h"
#include "game/globals_parents.h"
#include "game/globals_shell.h"
#include "game/globals_touch.h"

namespace game {

struct Globals : ShellGlobals, TouchGlobals, AudioGlobals, CurriculumGlobals,
                 LocalisationGlobals, MenuGlobals, FrameworkGlobals, ParentsGlobals {};

extern Globals global;

// Back to the values a fresh run starts with (tests start every game from here).
void reset_globals();

}  // namespace game
