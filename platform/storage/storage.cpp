/*
 * Keeps one process-wide storage behind a mutex, building it on first use unless a caller has
 * installed its own, and opens ini files from its save folder.
 */
#include "platform/storage/storage.h"

#include <stdlib.h>

#include <mutex>

#include "platform/runtime/log.h"
#include "platform/storage/files.h"

namespace tc {
namespace fs = std::filesystem;

Storage::Storage(fs::path datafiles_root, fs::path save_dir)
    : files_(std::move(datafiles_root)), maps_(std::move(save_dir)) {}

std::optional<IniFile> Storage::open_ini(const std::string& file_name) const {
  if (!is_plain_file_name(file_name)) {
    debug_log("ini: refused file name \"" + file_name + "\"");
    return std::nullopt;
  }
  return IniFile(save_dir() / file_name);
}

namespace {
std::mutex g_mutex;
std::unique_ptr<Storage> g_storage;

fs::path fresh_temp_folder() {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "tc-save-XXXXXX").string();
  // mkdtemp fills in the X's inside the string itself, so the pattern must be writable.
  if (char* made = ::mkdtemp(pattern.data())) return made;
  return fs::temp_directory_path(ec) / "tc-save";
}
}  // namespace

Storage& storage() {
  std::lock_guard lock(g_mutex);
  if (!g_storage) {
    g_storage = std::make_unique<Storage>(IncludedFiles::find_root(), fresh_temp_folder());
  }
  return *g_storage;
}

// Installing a new storage destroys the old one, so references taken earlier from storage() must
// not be used afterwards.
void set_storage(std::unique_ptr<Storage> s) {
  std::lock_guard lock(g_mutex);
  g_storage = std::move(s);
}

}  // namespace tc
