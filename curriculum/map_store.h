#pragma once
// Where the curriculum keeps its maps. The game keeps them in the protected save folder;
// tests put an in-memory store in its place.
#include <optional>
#include <string>

#include "platform/storage/protected_map.h"

namespace game {

class MapStore {
 public:
  virtual ~MapStore() = default;
  // The map, falling back to the previous good copy; nothing when neither reads.
  virtual std::optional<tc::Map> load(const std::string& file_name) = 0;
  // Only the previous good copy.
  virtual std::optional<tc::Map> load_backup(const std::string& file_name) = 0;
  // Keeps the previous good copy; false (after its own debug line) when the write failed.
  virtual bool save(const std::string& file_name, const tc::Map& map) = 0;
};

class ProtectedMapStore final : public MapStore {
 public:
  explicit ProtectedMapStore(tc::ProtectedMaps& maps) : maps_(maps) {}
  std::optional<tc::Map> load(const std::string& file_name) override {
    return maps_.load(file_name);
  }
  std::optional<tc::Map> load_backup(const std::string& file_name) override {
    return maps_.load_backup(file_name);
  }
  bool save(const std::string& file_name, const tc::Map& map) override {
    return maps_.save(file_name, map);
  }

 private:
  tc::ProtectedMaps& maps_;
};

}  // namespace game
