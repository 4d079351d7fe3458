#pragma once
// The built-in text table: a fixed list of text keys and, per language, one text per key in
// the same order. The services object builds it for the current language before it renders
// the text pictures; the text lookup then answers a key in that language.
#include <string>
#include <vector>

namespace game {

// The text keys, in table order.
const std::vector<std::string>& text_keys();
// The codes that have a list of their own (22, English among them).
const std::vector<std::string>& text_languages();
// The list a code selects: its own; every text "None" for the code "None"; else English.
std::vector<std::string> texts_for(const std::string& code);

// The key and value lists of the object that built the table (always the services object).
struct TextTable {
  std::vector<std::string> loc_key;
  std::vector<std::string> loc_val;
};
TextTable& services_text_table();

// Builds the key list, then the value list for `current_mod`.
void tav_scr_loc_text();
// Builds the value list for `current_mod`.
void tav_scr_change_loc();

// The text the current value list holds for `key`. A text "None" (a language that names no
// colours) reads as the English text, so no label ever shows the word; a key the table does
// not hold reads as "" with one debug line.
std::string text_lookup(const std::string& key);

// Upper case by the rules of the language `code` (Turkish "i" becomes a dotted capital).
std::string text_upper(const std::string& text, const std::string& code);

}  // namespace game
