// An ini file of the save folder ("metric.ini", "consent_info"), read as the game reads it,
// then written to and read back.
#include "fuzz/fuzz_support.h"
#include "platform/storage/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path path = fuzz::scratch() / "metric.ini";
  std::string_view bytes = fuzz::bytes_of(data, size);
  fuzz::write_file(path, bytes);
  tc::IniFile ini(path);
  ini.read_int("variable", "shorts_first_play", 0, -1, 1);
  ini.read_real("discovered", "rm_menu", 0);
  ini.read_real("consent", "init", 0);
  // The names the file itself uses, so that its own sections and keys are read.
  auto [first, rest] = fuzz::split_first_line(bytes);
  auto [second, _] = fuzz::split_first_line(rest);
  std::string section(first.substr(first.find('[') == 0 ? 1 : 0));
  if (!section.empty() && section.back() == ']') section.pop_back();
  std::string key(second.substr(0, second.find('=')));
  ini.read_string(section, key, "");
  ini.read_int(section, key, 0, -100, 100);

  // Whatever was there, a value written reads back as written, and so does every other.
  const std::string value(rest.substr(0, 64));
  if (ini.write_string(section, key, value) && tc::IniFile(path).read_string(section, key, "") != value)
    std::abort();
  if (ini.write_real("variable", "shorts_first_play", -1) &&
      tc::IniFile(path).read_int("variable", "shorts_first_play", 0, -1, 1) != -1)
    std::abort();
  return 0;
}
