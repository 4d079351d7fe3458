/*
 * Loads the settings map, turns its values into globals within their ranges, counts the run and
 * writes the map back. The whole map stays in `global.setting`, which save_settings later writes
 * with the current switches and language, so get_setting has to run first. The validator refuses a
 * map for one bad value, while the loader replaces or clamps just that value.
 */
#include "shell/settings.h"

#include <climits>
#include <cmath>
#include <optional>
#include <utility>

#include "game/globals.h"
#include "kit/settings_writer.h"
#include "platform/runtime/log.h"
#include "platform/storage/storage.h"

namespace game {
namespace {

// A missing key passes because get_setting can do without it; 0.5 or 2 fails.
bool is_switch(const tc::Map& m, const char* key) {
  if (!m.contains(key)) return true;
  auto v = tc::number_at(m, key);
  return v && (*v == 0 || *v == 1);
}

// The stored run count, clamped so that counting this run can never overflow.
int stored_runs(const tc::Map& m) {
  // The cap leaves room for the + 1 in get_setting: a stored 2147483647 is read as 2147483646,
  // logged, and counted back up to 2147483647.
  const int runs = tc::clamped_int_at(m, "run", 0, INT_MAX - 1, 0);
  auto raw = tc::number_at(m, "run");
  if (m.contains("run") && (!raw || *raw != runs))
    tc::debug_log("setting.json: the run counter " + m["run"].dump() + " is out of range; read as " +
                  std::to_string(runs));
  return runs;
}

}  // namespace

// Keeps separators and dots out of paths built from the code: "en" passes, while "EN", "eng" and
// "" become "XX".
std::string safe_lang_code(const std::string& code) {
  if (code == "XX") return code;
  if (code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z')
    return code;
  return "XX";
}

bool settings_map_valid(const tc::Map& m) {
  if (!m.is_object()) return false;
  for (const char* key : {"music", "sound", "new_lvl_22", "drav_intro"})
    if (!is_switch(m, key)) return false;
  if (m.contains("lang") && (!m["lang"].is_string() ||
                             safe_lang_code(m["lang"].get<std::string>()) != m["lang"]))
    return false;
  if (m.contains("run")) {
    auto run = tc::number_at(m, "run");
    // INT_MAX itself is allowed, since get_setting can store it; the floor test refuses fractions
    // such as 3.5.
    if (!run || *run < 0 || *run > INT_MAX || std::floor(*run) != *run) return false;
  }
  return true;
}

void get_setting() {
  // Registered before the load below so that the check is in place for it.
  tc::set_map_check(kSettingsFile, settings_map_valid);
  tc::ProtectedMaps& maps = tc::storage().maps();
  // The storage layer already falls back to the previous good copy of a damaged file.
  nlohmann::ordered_json m = maps.load(kSettingsFile).value_or(nlohmann::ordered_json::object());
  if (!m.is_object()) m = nlohmann::ordered_json::object();
  const std::pair<const char*, nlohmann::ordered_json> defaults[] = {
      {"music", 1}, {"sound", 1}, {"lang", "XX"}, {"run", 0}, {"new_lvl_22", 0}};
  for (const auto& [key, value] : defaults)
    if (!m.contains(key)) m[key] = value;

  global.music = tc::clamped_int_at(m, "music", 0, 1, 1);
  global.sound = tc::clamped_int_at(m, "sound", 0, 1, 1);
  global.current_mod = safe_lang_code(m["lang"].is_string() ? m["lang"].get<std::string>() : "");
  global.new_lvl_22 = tc::clamped_int_at(m, "new_lvl_22", 0, 1, 0);
  global.run_count = stored_runs(m) + 1;
  m["run"] = global.run_count;

  global.setting = m;
  // If the save or the read-back fails, memory keeps the map built above, with this run counted.
  if (maps.save(kSettingsFile, m)) {
    if (std::optional<nlohmann::ordered_json> back = maps.load(kSettingsFile))
      global.setting = std::move(*back);
  }
}

void save_settings() {
  tc::write_settings(tc::storage().maps(), kSettingsFile, global.setting, global.music,
                     global.sound, global.current_mod);
}

}  // namespace game
