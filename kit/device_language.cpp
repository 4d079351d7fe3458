#include "kit/device_language.h"

#include <cctype>
#include <map>

namespace tc {

std::string device_language_code(std::string_view os_language) {
  // The primary subtag: up to the first separator of "ll_CC.charset@mod" or "ll-Script-CC".
  std::string code;
  for (char c : os_language) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Old two-letter codes some systems still report, and three-letter codes.
  static const std::map<std::string, std::string> aliases = {
      {"iw", "he"},  {"in", "id"},  {"ji", "yi"},  {"zho", "zh"}, {"chi", "zh"},
      {"jpn", "ja"}, {"kor", "ko"}, {"eng", "en"}, {"rus", "ru"}, {"deu", "de"},
      {"ger", "de"}, {"fra", "fr"}, {"fre", "fr"}, {"spa", "es"}, {"por", "pt"},
      {"ita", "it"}, {"ukr", "uk"}, {"tur", "tr"}, {"ara", "ar"}, {"heb", "he"},
      {"hin", "hi"}, {"tha", "th"}, {"vie", "vi"}, {"pol", "pl"}, {"nld", "nl"},
      {"dut", "nl"}, {"ron", "ro"}, {"rum", "ro"}, {"ind", "id"}, {"fas", "fa"},
      {"per", "fa"},
  };
  if (auto it = aliases.find(code); it != aliases.end()) code = it->second;
  if (code.size() != 2 || !std::islower(static_cast<unsigned char>(code[0])) ||
      !std::islower(static_cast<unsigned char>(code[1])))
    return "en";
  return code;
}

}  // namespace tc
