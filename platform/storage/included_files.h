#pragma once
// The game's own read-only files (pictures, skeletons, English voice lines), addressed by
// relative paths such as "UI/dlg/internet_bg.png".
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tc {

class IncludedFiles {
 public:
  explicit IncludedFiles(std::filesystem::path root);

  // The root to use: `option` when given, else env TC_DATAFILES, else "datafiles" beside
  // the folder that holds the program (build/bin/../datafiles).
  static std::filesystem::path find_root(const std::string& option = {});

  bool exists(std::string_view relative) const;
  std::optional<std::string> read(std::string_view relative) const;
  // The full path for loaders that open files themselves; nothing for a refused path.
  std::optional<std::filesystem::path> resolve(std::string_view relative) const;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// Relative, non-empty, and without "." or ".." segments, so it cannot leave its root.
bool is_safe_relative_path(std::string_view relative);

// $XDG_DATA_HOME/twelve-colours, else ~/.local/share/twelve-colours.
std::filesystem::path default_save_dir();

}  // namespace tc
