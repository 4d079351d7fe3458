#pragma once
// Inside the text renderer: the font table shared by font lookup and layout.
#include <mutex>
#include <optional>

#include "platform/gfx/text_raster.h"

typedef struct _TTF_Font TTF_Font;

namespace tc {

// The script a letter belongs to; none for digits, punctuation, spaces and marks.
std::optional<Script> letter_script(uint32_t c);

namespace text_detail {
// Everything below needs the lock held.
std::unique_lock<std::mutex> lock();
// Starts fontconfig and SDL_ttf; false when either is unusable.
bool ready();
// The font for a script's text at a style and shaping direction; null when none opens.
TTF_Font* font(Script s, const TextStyle& style, bool rtl);
}  // namespace text_detail

}  // namespace tc
