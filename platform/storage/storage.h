#pragma once
// The storage a run uses: the game's own files, the save folder, its protected maps and
// its ini files. One process-wide instance, replaceable by tests.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/storage/included_files.h"
#include "platform/storage/ini_file.h"
#include "platform/storage/protected_map.h"

namespace tc {

class Storage {
 public:
  Storage(std::filesystem::path datafiles_root, std::filesystem::path save_dir);

  IncludedFiles& files() { return files_; }
  ProtectedMaps& maps() { return maps_; }
  const std::filesystem::path& save_dir() const { return maps_.save_dir(); }

  // The ini file of that plain name in the save folder, read now; nothing for a name that
  // would leave the folder.
  std::optional<IniFile> open_ini(const std::string& file_name) const;

 private:
  IncludedFiles files_;
  ProtectedMaps maps_;
};

// The run's storage. Until set_storage is called it is a storage over the found datafiles
// root and a fresh temporary save folder, so nothing touches the player's saves by accident.
Storage& storage();
void set_storage(std::unique_ptr<Storage> s);

}  // namespace tc
