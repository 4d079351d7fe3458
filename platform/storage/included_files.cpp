/*
 * Turns relative names into paths under the folder of the game's own files, and picks the default
 * save folder. exists and read both go through resolve, which refuses a bad name before the disk
 * is touched. The constructor only logs a missing root, so lookups under it then fail one by one.
 */
#include "platform/storage/included_files.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/runtime/log.h"
#include "platform/storage/files.h"

namespace tc {
namespace fs = std::filesystem;

namespace {
fs::path program_folder() {
  std::error_code ec;
  // This link names the running program, so the result does not depend on the working folder
  // unless the link cannot be read.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path(ec) : exe.parent_path();
}

const char* env_or_null(const char* name) {
  // A variable set to an empty text counts as unset.
  const char* v = std::getenv(name);
  return (v && *v) ? v : nullptr;
}
}  // namespace

bool is_safe_relative_path(std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return false;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    std::string_view seg = relative.substr(start, end - start);
    if (seg == "." || seg == ".." || seg.find('\\') != std::string_view::npos ||
        seg.find('\0') != std::string_view::npos) {
      return false;
    }
    // Refuses a doubled slash: in "a//b" the second segment is empty and ends at 2, not at the
    // size 4. For "a/" the empty segment ends at the size and passes here, so the return below has
    // to catch the trailing slash.
    if (seg.empty() && end != relative.size()) return false;
    start = end + 1;
  }
  return relative.back() != '/';
}

IncludedFiles::IncludedFiles(fs::path root) : root_(std::move(root)) {
  std::error_code ec;
  if (!fs::is_directory(root_, ec)) {
    debug_log("included files: no folder at " + root_.string());
  }
}

fs::path IncludedFiles::find_root(const std::string& option) {
  if (!option.empty()) return option;
  if (const char* env = env_or_null("TC_DATAFILES")) return env;
  return program_folder().parent_path() / "datafiles";
}

std::optional<fs::path> IncludedFiles::resolve(std::string_view relative) const {
  if (!is_safe_relative_path(relative)) {
    debug_log("included files: refused path \"" + std::string(relative) + "\"");
    return std::nullopt;
  }
  return root_ / fs::path(std::string(relative));
}

bool IncludedFiles::exists(std::string_view relative) const {
  auto path = resolve(relative);
  std::error_code ec;
  // With the error code, a failed lookup reads as false instead of throwing.
  return path && fs::is_regular_file(*path, ec);
}

std::optional<std::string> IncludedFiles::read(std::string_view relative) const {
  auto path = resolve(relative);
  if (!path) return std::nullopt;
  auto bytes = read_whole_file(*path);
  if (!bytes) debug_log("included files: cannot read " + std::string(relative));
  return bytes;
}

fs::path default_save_dir() {
  // A relative XDG_DATA_HOME is invalid and is ignored, as the base-directory rules ask.
  const char* xdg = env_or_null("XDG_DATA_HOME");
  // Only the path is worked out here; creating the folder is left to the caller.
  if (xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "twelve-colours";
  if (const char* home = env_or_null("HOME")) {
    return fs::path(home) / ".local" / "share" / "twelve-colours";
  }
  return fs::path(".") / "twelve-colours";
}

}  // namespace tc
