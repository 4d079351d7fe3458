#pragma once
// Web and store addresses a publisher sets: "links.json" among the included files, whose
// keys a file of the same name in the save folder overrides.
#include <string>

namespace game {

inline constexpr const char* kLinksFile = "links.json";
// Far above any list of addresses; a larger file is not read.
inline constexpr size_t kMaxLinksBytes = 64u << 10;

// The address under `key` ("store_ios", "store_android", "privacy", "terms"), else fallback.
std::string link_setting(const std::string& key, const std::string& fallback);

}  // namespace game
