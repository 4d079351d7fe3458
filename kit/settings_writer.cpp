#include "kit/settings_writer.h"

#include <optional>
#include <utility>

namespace tc {

bool write_settings(ProtectedMaps& maps, const std::string& file_name, Map& setting, int music,
                    int sound, const std::string& lang) {
  if (!setting.is_object()) setting = Map::object();
  setting["music"] = music;
  setting["sound"] = sound;
  setting["lang"] = lang;
  if (!maps.save(file_name, setting)) return false;
  // What is on the device is the truth from here on.
  if (std::optional<Map> back = maps.load(file_name)) setting = std::move(*back);
  return true;
}

}  // namespace tc
