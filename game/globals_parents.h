#pragma once
// Globals of the parents' area and the age gate; one field per global, named as the game
// knows it.
namespace game {

struct ParentsGlobals {
  // The age gate of this run: 0 not wanted, 1 asked for by the consent service, 2 shown.
  // Never saved. The menu reads it; the age-gate controller sets it.
  int show_age_window = 0;
};

}  // namespace game
