#pragma once
// Ini files in the save folder: sections of keys holding numbers or texts. Every write
// goes to disk at once, so a crash never loses a value that was reported written.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tc {

class IniFile {
 public:
  // Reads the file now; a missing or unreadable file reads as empty.
  explicit IniFile(std::filesystem::path path);

  bool has(std::string_view section, std::string_view key) const;
  // The number stored under the key, or `fallback` when absent or not a number.
  double read_real(std::string_view section, std::string_view key, double fallback) const;
  // The number stored under the key as a whole number clamped into [lo, hi]; `fallback`
  // when absent or not a number.
  int read_int(std::string_view section, std::string_view key, int fallback, int lo,
               int hi) const;
  // The text stored under the key (a number reads as its written form), or `fallback`.
  std::string read_string(std::string_view section, std::string_view key,
                          std::string_view fallback) const;

  // Each stores the value and saves the whole file; false (one debug line) on failure.
  bool write_real(std::string_view section, std::string_view key, double value);
  bool write_string(std::string_view section, std::string_view key, std::string_view value);

  const std::filesystem::path& path() const { return path_; }

 private:
  struct Entry {
    std::string key;
    std::string value;  // as written in the file: a number, or a quoted, escaped text
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
    std::unordered_map<std::string, size_t> index;  // key -> entry
  };
  const std::string* find(std::string_view section, std::string_view key) const;
  bool store(std::string_view section, std::string_view key, std::string value);
  std::string text() const;

  Section& section_named(std::string_view name);
  Entry& entry_named(Section& section, std::string_view key);

  std::filesystem::path path_;
  std::vector<Section> sections_;
  std::unordered_map<std::string, size_t> section_index_;
};

// No ini file the game writes comes near this; a larger one reads as empty.
inline constexpr size_t kMaxIniBytes = 1u << 20;

// Shortest text that reads back as the same double: "1", "-1", "0.5".
std::string format_real(double value);

}  // namespace tc
