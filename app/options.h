#pragma once
// Command-line options of the program. Parsing never exits or throws: bad input comes
// back as a one-line error for main() to print (exit code 2).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tc {

struct Options {
  int window_w = 576, window_h = 1024;  // a 9:16 phone
  bool window_given = false;
  bool headless = false;
  std::optional<uint64_t> frames;  // stop after this many frames
  std::string save_dir;
  std::optional<uint64_t> seed;
  std::string input_file;
  bool log_rooms = false;
  bool log_voice = false;
  std::string screenshot;  // write the last presented frame here
  std::string datafiles;   // included-files root
  bool offline = false;
  int os_type = 4;  // 0 desktop developer build, 3 iOS, 4 Android behaviour
  bool age_gate = false;
  std::string consent = "1";
  std::string pack_base;  // where language packs are fetched from (http, https or file)
  bool help = false;
};

struct ParseResult {
  Options options;
  std::string error;  // one line; empty on success
  bool ok() const { return error.empty(); }
};

ParseResult parse_options(const std::vector<std::string>& args);
const char* usage_text();

}  // namespace tc
