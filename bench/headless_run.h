#pragma once
// What the benchmarks that run the program's own platform share: a fresh save folder that
// is removed afterwards, and the options of a headless run saving there.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/options.h"

namespace tc::bench {

class TempSave {
 public:
  TempSave() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tc-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempSave() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempSave(const TempSave&) = delete;
  TempSave& operator=(const TempSave&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline Options headless_options(const std::filesystem::path& save) {
  Options o;
  o.headless = true;
  o.save_dir = save.string();
  return o;
}

}  // namespace tc::bench
