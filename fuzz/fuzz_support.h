#pragma once
// What every harness shares: a quiet log, a scratch folder of its own for the run, and files
// made from the fuzzer's bytes, read back by the game's own readers as the game calls them.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/runtime/log.h"

namespace fuzz {

inline std::string_view bytes_of(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A scratch folder for this process, in memory where the system has a memory folder.
inline const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    tc::set_log_to_stderr(std::getenv("TC_FUZZ_LOG") != nullptr);
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tc-fuzz-XXXXXX").string();
    std::filesystem::path made = ::mkdtemp(pattern.data());
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch(), ec);
    });
    return made;
  }();
  return dir;
}

inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

// The first line of the input (up to a newline) and the rest, for harnesses that take two
// parts; the newline itself belongs to neither.
inline std::pair<std::string_view, std::string_view> split_first_line(std::string_view all) {
  size_t nl = all.find('\n');
  if (nl == std::string_view::npos) return {all, {}};
  return {all.substr(0, nl), all.substr(nl + 1)};
}

}  // namespace fuzz
