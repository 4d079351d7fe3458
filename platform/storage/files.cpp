/*
 * Reads whole files under a size limit and replaces files so that a crash midway leaves a complete
 * copy behind. write_atomic drives the write: write_synced puts the bytes in a ".tmp" neighbour
 * and syncs them, keep_copy may save the current target under a second name, a rename swaps the
 * new file in, and sync_folder then makes the swap durable. Failures come back as false, null or
 * an empty optional. The fault hook is the one piece of shared state and is guarded by its mutex.
 */
#include "platform/storage/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/runtime/log.h"

namespace tc {
namespace fs = std::filesystem;

namespace {
std::mutex g_hook_mutex;
WriteFaultHook g_hook;

// The hook runs with the mutex held, so it must not call set_write_fault_hook itself.
bool stop_at(WriteStage stage) {
  std::lock_guard lock(g_hook_mutex);
  return g_hook && g_hook(stage);
}

// Reads errno, so call it before a close or unlink that could overwrite the cause.
void log_errno(const std::string& what, const fs::path& path) {
  debug_log("storage: " + what + " failed for " + path.filename().string() + ": " +
            std::strerror(errno));
}

bool write_all(int fd, std::string_view data) {
  // A write may take only part of the data: if 4096 of 10000 bytes go out, the next round sends
  // the remaining 5904. An interrupted call wrote nothing and is simply repeated.
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A rename changes the folder, not the file, so it is sure to survive a power cut only once the
// folder itself is synced.
bool sync_folder(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool write_synced(const fs::path& path, std::string_view data) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    log_errno("open", path);
    return false;
  }
  bool ok = write_all(fd, data) && ::fsync(fd) == 0;
  if (!ok) log_errno("write", path);
  // A close can still report a failed write. It is logged only if nothing failed before, which
  // keeps it to one line per failure.
  if (::close(fd) != 0 && ok) {
    log_errno("close", path);
    ok = false;
  }
  return ok;
}

// A hard link keeps the old copy without rewriting it; filesystems without links get a copy.
bool keep_copy(const fs::path& from, const fs::path& to) {
  // link() refuses a name that exists, so a leftover staged file is removed first. Linking to a
  // staged name and renaming it means an older copy at `to` is replaced in one step.
  fs::path staged = to;
  staged += ".tmp";
  ::unlink(staged.c_str());
  if (::link(from.c_str(), staged.c_str()) != 0) {
    auto bytes = read_whole_file(from);
    if (!bytes || !write_synced(staged, *bytes)) return false;
  }
  if (::rename(staged.c_str(), to.c_str()) != 0) {
    log_errno("rename", to);
    ::unlink(staged.c_str());
    return false;
  }
  return true;
}
}  // namespace

void set_write_fault_hook(WriteFaultHook hook) {
  std::lock_guard lock(g_hook_mutex);
  g_hook = std::move(hook);
}

std::optional<std::string> read_whole_file(const fs::path& path, size_t max_bytes,
                                           std::string* why) {
  auto failed = [why](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // Non-blocking, so a pipe put in a file's place cannot stall the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  // IniFile and the protected maps compare this reason with the exact word "missing" to tell an
  // absent file from a broken one, so keep the wording.
  if (fd < 0) return failed(errno == ENOENT ? "missing" : std::strerror(errno));
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st{};
  if (::fstat(fd, &st) != 0) return failed(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return failed("not a plain file");
  if (static_cast<uint64_t>(st.st_size) > max_bytes)
    return failed("larger than " + std::to_string(max_bytes) + " bytes");
  // The size can change while the file is read: read to its end, but never past the limit.
  std::string out(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (true) {
    // The buffer may grow to one byte past the limit, which tells a full file from one that is too
    // large. With a limit of 10, a 10-byte file gets an 11-byte buffer, the next read returns 0
    // and the file is accepted; an eleventh byte would make got 11 and refuse it.
    if (got == out.size()) {
      if (got > max_bytes) break;
      out.resize(std::min(max_bytes + 1, got + 4096));
    }
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed(std::strerror(errno));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got > max_bytes) return failed("larger than " + std::to_string(max_bytes) + " bytes");
  // Drops the unused tail, which is also what handles a file that shrank after fstat.
  out.resize(got);
  return out;
}

std::FILE* open_private_file(const fs::path& path, bool append) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (append ? O_APPEND : O_TRUNC);
  int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) return nullptr;
  // The mode given to open counts only for a new file, so an existing one is checked here: 0644 &
  // 077 is 044, not zero, and the file is set to 0600.
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ((st.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0)) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, append ? "ab" : "wb");
  // Once fdopen succeeds the stream owns the descriptor, so it is closed here only on failure.
  if (!f) ::close(fd);
  return f;
}

bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

bool write_atomic(const fs::path& target, std::string_view data, const fs::path* keep_as) {
  fs::path temp = target;
  temp += ".tmp";
  if (!write_synced(temp, data)) {
    ::unlink(temp.c_str());
    return false;
  }
  // A stop leaves the temp file behind, as a crash would; the next write to this target truncates
  // it.
  if (stop_at(WriteStage::TempWritten)) return false;
  // Without its backup the target is left untouched. Pass `keep_as` only when the target exists,
  // since a missing one cannot be kept and fails the write.
  if (keep_as && !keep_copy(target, *keep_as)) {
    debug_log("storage: could not keep the previous copy of " + target.filename().string());
    ::unlink(temp.c_str());
    return false;
  }
  if (stop_at(WriteStage::BackupKept)) return false;
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    log_errno("rename", target);
    ::unlink(temp.c_str());
    return false;
  }
  fs::path dir = target.parent_path();
  // The new contents are already in place by now, so a failed folder sync is logged but does not
  // turn the result into a failure. A bare file name has an empty parent, hence ".".
  if (!sync_folder(dir.empty() ? fs::path(".") : dir)) log_errno("folder sync", dir);
  return true;
}

}  // namespace tc
