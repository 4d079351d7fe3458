#pragma once
// Globals of the localisation part of the game; one field per global, named as the game knows
// it. `current_mod`, `update_lang`, `hello` and `spr_text` live with the shell's globals.
#include <string>

namespace game {

struct LocalisationGlobals {
  std::string curr_download;  // the code whose download a language tile started; "" for none
  int lang_from_parents = 0;  // 1 while the language room was entered from the parents' area
};

}  // namespace game
