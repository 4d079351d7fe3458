#pragma once
// The settings writer: stores the switches and the language in a settings map and saves the
// whole map, so every other key (the run counter among them) stays as it was.
#include <string>

#include "platform/storage/protected_map.h"

namespace tc {

// Sets "music", "sound" and "lang" in `setting`, saves it as `file_name`, and replaces
// `setting` with what reads back. False (one debug line) when the save failed.
bool write_settings(ProtectedMaps& maps, const std::string& file_name, Map& setting, int music,
                    int sound, const std::string& lang);

}  // namespace tc
