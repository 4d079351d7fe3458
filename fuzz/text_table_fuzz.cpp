// The text table looked up by a language code, as the services object builds it and the text
// pictures read it: the first line is the code, the rest a key and a text to upper-case.
#include "fuzz/fuzz_support.h"
#include "game/globals.h"
#include "localisation/text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto [code, rest] = fuzz::split_first_line(fuzz::bytes_of(data, size));
  game::global.current_mod = std::string(code);
  game::tav_scr_loc_text();
  for (const std::string& key : game::text_keys()) game::text_lookup(key);
  auto [key, text] = fuzz::split_first_line(rest);
  game::text_lookup(std::string(key));
  if (game::texts_for(std::string(code)).size() != game::text_keys().size()) std::abort();
  game::text_upper(std::string(text), std::string(code));
  return 0;
}
