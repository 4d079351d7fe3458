/*
 * Keeps the key list and the current language's values as two parallel lists and answers a key by
 * its position. tav_scr_loc_text fills both; tav_scr_change_loc replaces only the values, so it is
 * of use only once the keys are there. The word "None" marks a missing text throughout, and
 * text_lookup turns it into the English one.
 */
#include "localisation/text_table.h"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "game/globals.h"
#include "localisation/text_table_data.h"
#include "platform/runtime/log.h"

namespace game {
namespace {

constexpr const char* kNone = "None";

const LanguageTexts& english() {
  static const LanguageTexts* en = [] {
    for (const LanguageTexts& l : kLanguageTexts)
      if (std::string(l.code) == "en") return &l;
    return &kLanguageTexts[0];
  }();
  return *en;
}

const LanguageTexts* own_list(const std::string& code) {
  for (const LanguageTexts& l : kLanguageTexts)
    if (code == l.code) return &l;
  return nullptr;
}

// A null becomes "None" instead of being skipped, which keeps each text at its key's index: plain
// texts at 0 to 15, colours at 16 to 27.
std::vector<std::string> texts_of(const LanguageTexts& l) {
  std::vector<std::string> out;
  out.reserve(kPlainKeyCount + kColourKeyCount);
  for (const char* t : l.plain) out.emplace_back(t ? t : kNone);
  for (const char* t : l.colours) out.emplace_back(t ? t : kNone);
  return out;
}

}  // namespace

// The order has to match the arrays of LanguageTexts, plain keys before colours, or keys would
// read each other's texts. The dialog picture tool also relies on "exit" being at index 13.
const std::vector<std::string>& text_keys() {
  static const std::vector<std::string> keys = {
      "privacy_policy", "terms_of_use", "language",  "no_internet",   "retry",
      "play_in_english", "download_another", "sound", "music",        "other_games",
      "continue",       "settings",     "ok",        "exit",          "rate_us",
      "install_game",   "gc_red",       "gc_yellow", "gc_blue",       "gc_green",
      "gc_orange",      "gc_purple",    "gc_brown",  "gc_pink",       "gc_black",
      "gc_white",       "gc_grey",      "gc_lightblue"};
  return keys;
}

const std::vector<std::string>& text_languages() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> c;
    for (const LanguageTexts& l : kLanguageTexts) c.emplace_back(l.code);
    return c;
  }();
  return codes;
}

std::vector<std::string> texts_for(const std::string& code) {
  if (code == kNone) return std::vector<std::string>(text_keys().size(), kNone);
  const LanguageTexts* l = own_list(code);
  return texts_of(l ? *l : english());
}

TextTable& services_text_table() {
  static TextTable table;
  return table;
}

void tav_scr_loc_text() {
  services_text_table().loc_key = text_keys();
  tav_scr_change_loc();
}

void tav_scr_change_loc() { services_text_table().loc_val = texts_for(global.current_mod); }

std::string text_lookup(const std::string& key) {
  const TextTable& t = services_text_table();
  auto it = std::find(t.loc_key.begin(), t.loc_key.end(), key);
  if (it == t.loc_key.end()) {
    tc::debug_log("no text for the key " + key);
    return "";
  }
  const size_t i = static_cast<size_t>(it - t.loc_key.begin());
  const std::string text = i < t.loc_val.size() ? t.loc_val[i] : kNone;
  if (text != kNone) return text;
  // English texts follow text_keys(), so the key is searched again there. For example, "gc_red" in
  // a language without colour names reads "None" at 16 and returns the English text at 16.
  const std::vector<std::string> en = texts_of(english());
  const std::vector<std::string>& keys = text_keys();
  auto k = std::find(keys.begin(), keys.end(), key);
  return k == keys.end() ? "" : en[static_cast<size_t>(k - keys.begin())];
}

std::string text_upper(const std::string& text, const std::string& code) {
  // Case is mapped on the whole Unicode string, as a byte-wise change would break multi-byte
  // letters; the result can be longer, since "ß" becomes "SS".
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
  u.toUpper(icu::Locale(code.c_str()));
  std::string out;
  u.toUTF8String(out);
  return out;
}

}  // namespace game
