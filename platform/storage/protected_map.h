#pragma once
// Protected, device-bound save format for string-keyed maps: the map's JSON text,
// readable as it is, followed by a seal (an HMAC keyed by a random per-installation
// key kept in the save folder). A file whose seal fails reads as absent.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tc {

// Key order is kept so that a map reads back exactly as it was written.
using Map = nlohmann::ordered_json;

class ProtectedMaps {
 public:
  // save_dir is created when missing; the installation key is made on first use.
  explicit ProtectedMaps(std::filesystem::path save_dir);

  // The map in `file_name` (a plain file name inside the save folder), or nothing for a
  // missing, unreadable or tampered file; a failed primary falls back to the previous
  // good copy before giving up.
  std::optional<Map> load(const std::string& file_name) const;
  // Only the previous good copy (for callers that found the primary unusable).
  std::optional<Map> load_backup(const std::string& file_name) const;
  // Atomic write that keeps the previous good copy; false (and one debug line) on failure.
  bool save(const std::string& file_name, const Map& map);

  const std::filesystem::path& save_dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace tc
