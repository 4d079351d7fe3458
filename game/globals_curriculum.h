#pragma once
// The curriculum's globals are defined with the curriculum's record types beside them.
#include "curriculum/curriculum_globals.h"
