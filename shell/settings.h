#pragma once
// "setting.json": the switches, the language, the run counter and one migration flag.
#include <nlohmann/json.hpp>

namespace game {

inline constexpr const char* kSettingsFile = "setting.json";

// Loads the settings (or their previous good copy, or an empty map), fills in defaults,
// copies them into the globals, counts this run and saves the map at once.
void get_setting();

// Stores `music`, `sound` and `current_mod` in `setting` under "music", "sound" and
// "lang", saves the whole map at once and replaces the copy in memory with what reads back.
void save_settings();

// True when every key the game reads holds a value it can use as it stands: the check a
// settings file must pass to be kept when its seal cannot be checked.
bool settings_map_valid(const nlohmann::ordered_json& m);

// A language code usable in a path: two lower-case letters or "XX"; anything else is "XX".
std::string safe_lang_code(const std::string& code);

}  // namespace game
