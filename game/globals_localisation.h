#pragma once
// Globals of the localisation part of the game; one field per global, named as the game knows
// it. `current_mod`, `update_lang`, `hello` and `spr_text` live with the shell's globals.
#include <string>

namespace game {

struct LocalisationGlobals {
  std::string curr_download;  // the code whose download a language tile started; "" for none
};

}  // namespace game
