#pragma once
// The device-language mapper: an operating-system language or locale ("pt_BR.UTF-8",
// "zh-Hans-CN", "iw") to the game's two-letter language code.
#include <string>
#include <string_view>

namespace tc {

// Two lower-case letters for a recognisable language, with old and regional names mapped
// to the game's codes ("iw" -> "he", "in" -> "id"); "en" for anything else.
std::string device_language_code(std::string_view os_language);

}  // namespace tc
