#pragma once
// An in-memory store that behaves as the protected save folder does: a save keeps the
// previous copy, a load falls back to it, and a test can make either step fail.
#include <map>
#include <optional>
#include <string>

#include "curriculum/map_store.h"

namespace game::test {

class MemoryMapStore : public MapStore {
 public:
  struct Copies {
    std::optional<tc::Map> current;
    std::optional<tc::Map> backup;
  };

  std::optional<tc::Map> load(const std::string& name) override {
    ++loads;
    if (fail_loads) return std::nullopt;
    auto& c = files[name];
    if (c.current && !unreadable_current) return c.current;
    return c.backup;
  }
  std::optional<tc::Map> load_backup(const std::string& name) override {
    if (fail_loads) return std::nullopt;
    return files[name].backup;
  }
  bool save(const std::string& name, const tc::Map& map) override {
    ++saves;
    if (fail_saves) return false;
    if (lose_writes) return true;
    auto& c = files[name];
    if (c.current) c.backup = c.current;
    c.current = map;
    unreadable_current = false;
    return true;
  }

  std::map<std::string, Copies> files;
  bool fail_saves = false;
  bool fail_loads = false;
  bool unreadable_current = false;  // the current copy fails its seal
  bool lose_writes = false;         // saves report success but nothing reaches the store
  int saves = 0;
  int loads = 0;
};

}  // namespace game::test
