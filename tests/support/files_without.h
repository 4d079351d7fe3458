#pragma once
// The included files as links to the build's, less some files: the game's view of a damaged
// installation, for as long as the object lives.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/renderer.h"
#include "platform/storage/included_files.h"
#include "platform/storage/storage.h"

namespace tc::test {

class FilesWithout {
 public:
  // `missing` names files or folders by their path under the included files' root.
  FilesWithout(const std::vector<std::string>& missing, const std::filesystem::path& save) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tc-files-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    link(IncludedFiles::find_root(), root_, "", missing);
    set_storage(std::make_unique<Storage>(root_, save));
    renderer().set_files_root(root_.string());
  }
  ~FilesWithout() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  FilesWithout(const FilesWithout&) = delete;
  FilesWithout& operator=(const FilesWithout&) = delete;

 private:
  static void link(const std::filesystem::path& from, const std::filesystem::path& to,
                   const std::string& prefix, const std::vector<std::string>& missing) {
    for (const auto& e : std::filesystem::directory_iterator(from)) {
      const std::string rel = prefix + e.path().filename().string();
      if (std::find(missing.begin(), missing.end(), rel) != missing.end()) continue;
      const bool holds_missing = std::any_of(missing.begin(), missing.end(), [&](const auto& m) {
        return m.rfind(rel + "/", 0) == 0;
      });
      if (holds_missing) {
        std::filesystem::create_directory(to / e.path().filename());
        link(e.path(), to / e.path().filename(), rel + "/", missing);
      } else {
        std::filesystem::create_symlink(e.path(), to / e.path().filename());
      }
    }
  }
  std::filesystem::path root_;
};

}  // namespace tc::test
