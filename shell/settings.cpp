#include "shell/settings.h"

#include <optional>
#include <utility>

#include "game/globals.h"
#include "kit/settings_writer.h"
#include "platform/storage/storage.h"

namespace game {
namespace {

int number_or(const nlohmann::ordered_json& m, const char* key, int fallback) {
  auto it = m.find(key);
  if (it == m.end() || !it->is_number()) return fallback;
  return static_cast<int>(it->get<double>());
}

}  // namespace

std::string safe_lang_code(const std::string& code) {
  if (code == "XX") return code;
  if (code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z')
    return code;
  return "XX";
}

void get_setting() {
  tc::ProtectedMaps& maps = tc::storage().maps();
  // The storage layer already falls back to the previous good copy of a damaged file.
  nlohmann::ordered_json m = maps.load(kSettingsFile).value_or(nlohmann::ordered_json::object());
  if (!m.is_object()) m = nlohmann::ordered_json::object();
  const std::pair<const char*, nlohmann::ordered_json> defaults[] = {
      {"music", 1}, {"sound", 1}, {"lang", "XX"}, {"run", 0}, {"new_lvl_22", 0}};
  for (const auto& [key, value] : defaults)
    if (!m.contains(key)) m[key] = value;

  global.music = number_or(m, "music", 1);
  global.sound = number_or(m, "sound", 1);
  global.current_mod = safe_lang_code(m["lang"].is_string() ? m["lang"].get<std::string>() : "");
  global.new_lvl_22 = number_or(m, "new_lvl_22", 0);
  global.run_count = number_or(m, "run", 0) + 1;
  m["run"] = global.run_count;

  global.setting = m;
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
