#pragma once
// File primitives shared by the storage layer: whole-file reads and crash-safe writes.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tc {

// Reads of files that may come from outside stop here unless the caller allows more.
inline constexpr size_t kReadLimit = 64u << 20;

// The whole file, or nothing when it is missing, is no plain file (a folder, a pipe), holds
// more than `max_bytes` or cannot be read; `why` then says which in a few words.
std::optional<std::string> read_whole_file(const std::filesystem::path& path,
                                           size_t max_bytes = kReadLimit,
                                           std::string* why = nullptr);

// Opens a file for writing (appending, or from empty) that only its owner may read, as
// every file of the save folder is; a file left readable by others is made private too.
// Nothing when it cannot be opened.
std::FILE* open_private_file(const std::filesystem::path& path, bool append);

// A name that stays inside its folder: no separators, no "." or "..", no NUL, not empty.
bool is_plain_file_name(std::string_view name);

// Points at which write_atomic may be stopped by a test to stand in for a crash.
enum class WriteStage { TempWritten, BackupKept };
// Returning true stops the write at that stage, as a power cut would.
using WriteFaultHook = std::function<bool(WriteStage)>;
void set_write_fault_hook(WriteFaultHook hook);

// Writes `data` to a temp file beside `target`, syncs it, and renames it over `target`,
// then syncs the folder. With `keep_as`, the current `target` is first kept under that
// path, so at every instant one complete copy exists. Logs one line on failure.
bool write_atomic(const std::filesystem::path& target, std::string_view data,
                  const std::filesystem::path* keep_as = nullptr);

}  // namespace tc
