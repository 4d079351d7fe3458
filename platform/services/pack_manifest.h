#pragma once
// A language pack's "manifest.json" (see PACKS.md): the files of the pack with their sizes
// and checksums. It comes from a pack server or from the save folder, so it is outside data.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tc {

// A server's manifest larger than this is refused before it is read whole.
inline constexpr const char* kManifestFile = "manifest.json";
inline constexpr size_t kManifestLimit = 1u << 20;

struct PackFile {
  std::string name;
  uint64_t size = 0;
  std::string sha256;
};

// Letters, digits, '_', '-' and '.', not starting with '.', at most 128 bytes, not the
// manifest's own name: a name that stays inside its pack's folder.
bool is_pack_file_name(const std::string& name);

// The files the manifest lists, or nothing (and `why`) when it is not a manifest of `code`.
std::optional<std::vector<PackFile>> parse_manifest(std::string_view text, const std::string& code,
                                                    std::string& why);

}  // namespace tc
