#pragma once
// Protected, device-bound save format for string-keyed maps: the map's JSON text,
// readable as it is, followed by a seal (an HMAC keyed by a random per-installation
// key kept in the save folder). A file whose seal fails reads as absent.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tc {

// Key order is kept so that a map reads back exactly as it was written.
using Map = nlohmann::ordered_json;

// No map the game keeps comes near this; a larger file is treated as damaged.
inline constexpr size_t kMaxMapBytes = 1u << 20;

// True when a map is the whole, valid content of its file.
using MapCheck = std::function<bool(const Map&)>;
// The check a file of this name must pass to be kept when the installation key was lost,
// so that its seal can no longer be checked. Files without one are kept when they hold a
// map within the format's limits.
void set_map_check(const std::string& file_name, MapCheck check);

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
  // A primary that fails its seal is set aside as NAME.rejected (NAME.rejected.2, ... when
  // that exists), never destroyed.
  bool save(const std::string& file_name, const Map& map);

  const std::filesystem::path& save_dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// Seals `text` as it stands, valid map or not, and writes it as `file_name` in `save_dir`:
// for tests and tools that need a sealed file the game would never write.
bool write_sealed_text(const std::filesystem::path& save_dir, const std::string& file_name,
                       std::string_view text);

// The number under `key` of a map read from a file: nothing when it is absent or no number.
std::optional<double> number_at(const Map& map, std::string_view key);
// That number as a whole number clamped into [lo, hi]; `fallback` when there is none.
int clamped_int_at(const Map& map, std::string_view key, int lo, int hi, int fallback);

}  // namespace tc
