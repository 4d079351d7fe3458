#pragma once
// Text to pixels: shaping with HarfBuzz (through SDL2_ttf), Noto fonts found through
// fontconfig, the font and direction chosen by the text's script.
#include <string>
#include <string_view>

#include "platform/gfx/types.h"

namespace tc {

enum class Script { Latin, Arabic, Hebrew, Devanagari, Thai, Han, Kana, Hangul };

// The script of the first letter that decides one; Latin when none does.
Script dominant_script(std::string_view utf8);
bool is_right_to_left(Script s);

struct TextStyle {
  int size = 16;  // pixels
  bool bold = false;
  bool underline = false;
};

// Renders white text on transparent pixels. "#" and "\n" break lines; with max_width > 0
// lines also wrap at that width. Empty text gives an empty image. A missing font falls
// back to the default family with one debug line per family.
Image render_text(std::string_view utf8, const TextStyle& style, int max_width = 0,
                  HAlign align = HAlign::Centre);

// The font file chosen for a script (empty when fontconfig finds nothing usable).
std::string font_file_for(Script s, bool bold, int* face_index = nullptr);

// Overrides the family looked up for a script (tests use it to force a missing font);
// an empty family restores the default.
void set_font_family_for(Script s, const std::string& family);

}  // namespace tc
