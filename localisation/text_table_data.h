#pragma once
// The rows of the text table: per language its code, the texts of the plain keys and, for
// the languages that name the colours, the colour names.
#include <array>

namespace game {

inline constexpr int kPlainKeyCount = 16;
inline constexpr int kColourKeyCount = 12;
inline constexpr int kLanguageCount = 22;

struct LanguageTexts {
  const char* code;
  std::array<const char*, kPlainKeyCount> plain;
  // All null for a language that names no colours: its colour keys read "None".
  std::array<const char*, kColourKeyCount> colours;
};

extern const LanguageTexts kLanguageTexts[kLanguageCount];

}  // namespace game
