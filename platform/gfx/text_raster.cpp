/*
 * Turns a script and style into an open SDL_ttf font, and sorts code points into scripts. A
 * request goes from script to family (an override or the Noto default), through fontconfig to a
 * file and face index, and from there to a font handle; files and handles are both cached. The
 * caches sit in one process-wide state behind a mutex. font_file_for and set_font_family_for take
 * that mutex themselves, while text_detail's ready() and font() expect the caller to hold it, with
 * ready() succeeding before font() is used.
 */
#include "platform/gfx/text_raster.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "platform/gfx/text_fonts.h"
#include "platform/runtime/log.h"

namespace tc {
namespace {

const char* default_family(Script s) {
  switch (s) {
    case Script::Arabic:
      return "Noto Sans Arabic";
    case Script::Hebrew:
      return "Noto Sans Hebrew";
    case Script::Devanagari:
      return "Noto Sans Devanagari";
    case Script::Thai:
      return "Noto Sans Thai";
    case Script::Han:
      return "Noto Sans CJK SC";
    case Script::Kana:
      return "Noto Sans CJK JP";
    case Script::Hangul:
      return "Noto Sans CJK KR";
    case Script::Latin:
      break;
  }
  return "Noto Sans";
}

// ISO 15924 tags, as HarfBuzz takes them.
const char* script_tag(Script s) {
  switch (s) {
    case Script::Arabic:
      return "Arab";
    case Script::Hebrew:
      return "Hebr";
    case Script::Devanagari:
      return "Deva";
    case Script::Thai:
      return "Thai";
    case Script::Han:
      return "Hani";
    case Script::Kana:
      return "Kana";
    case Script::Hangul:
      return "Hang";
    case Script::Latin:
      break;
  }
  return "Latn";
}

// Direction, script and underline are set on the handle itself, so they belong in the key: two
// scripts sharing one file need separate handles. Bold is absent because it has already been
// settled by the choice of file and index.
struct FontKey {
  std::string file;
  int index;
  int size;
  bool underline;
  Script script;
  bool rtl;
  bool operator<(const FontKey& o) const {
    return std::tie(file, index, size, underline, script, rtl) <
           std::tie(o.file, o.index, o.size, o.underline, o.script, o.rtl);
  }
};

// The mutex guards the other fields. files maps a requested family and boldness to a file and face
// index; a null in fonts records a file that would not open; reported holds what has been logged,
// to keep each message to one line.
struct TextState {
  std::mutex mutex;
  bool ttf_ready = false;
  bool fc_ready = false;
  std::map<Script, std::string> families;  // overrides
  std::map<std::pair<std::string, bool>, std::pair<std::string, int>> files;
  std::map<FontKey, TTF_Font*> fonts;
  std::set<std::string> reported;
  ~TextState() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [k, f] : fonts) {
      if (f) TTF_CloseFont(f);
    }
    if (ttf_ready) TTF_Quit();
    if (fc_ready) FcFini();
  }
};

TextState& state() {
  static TextState s;
  return s;
}

// A library that started is not started again, while one that failed is tried again on the next
// call. A repeated SDL_ttf failure is logged once until the reported set is cleared.
bool ensure_ready(TextState& s) {
  if (!s.fc_ready) s.fc_ready = FcInit() == FcTrue;
  if (!s.ttf_ready) {
    if (TTF_Init() != 0) {
      if (s.reported.insert("ttf").second) debug_log(std::string("text: ") + TTF_GetError());
      return false;
    }
    s.ttf_ready = true;
  }
  return s.fc_ready;
}

// The file of a family, or empty when fontconfig only offers a substitute.
std::pair<std::string, int> match_family(const std::string& family, bool bold) {
  std::pair<std::string, int> found{"", 0};
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  // Fontconfig expects both substitution steps on a pattern before it is matched.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* m = FcFontMatch(nullptr, pat, &result);
  if (m) {
    FcChar8* fam = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    bool same = false;
    // FcFontMatch returns the nearest font even when the family isn't installed, so the name has
    // to be compared. A font can list several family names, and a match on one of them is enough.
    for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
      if (strcasecmp(reinterpret_cast<const char*>(fam), family.c_str()) == 0) same = true;
    }
    if (same && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(m, FC_INDEX, 0, &index);
      // The file name belongs to the pattern, so it is copied into the string before the pattern
      // is destroyed.
      found = {reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(m);
  }
  FcPatternDestroy(pat);
  return found;
}

std::pair<std::string, int> resolve_file(TextState& s, Script script, bool bold) {
  auto over = s.families.find(script);
  std::string family = over != s.families.end() ? over->second : default_family(script);
  auto key = std::make_pair(family, bold);
  auto it = s.files.find(key);
  if (it != s.files.end()) return it->second;
  auto file = match_family(family, bold);
  if (file.first.empty()) {
    if (s.reported.insert(family).second) {
      debug_log("text: font \"" + family + "\" not found, using \"Noto Sans\"");
    }
    file = match_family("Noto Sans", bold);
  }
  // Stored under the family that was asked for, even when the file is the fallback's or empty, so
  // a missing family costs one search until the cache is cleared.
  s.files.emplace(key, file);
  return file;
}

TTF_Font* open_font(TextState& s, Script script, const TextStyle& style, bool rtl) {
  auto [file, index] = resolve_file(s, script, style.bold);
  if (file.empty()) return nullptr;
  FontKey key{file, index, style.size, style.underline, script, rtl};
  auto it = s.fonts.find(key);
  if (it != s.fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(file.c_str(), style.size, index);
  if (!f) {
    if (s.reported.insert(file).second) debug_log("text: cannot open \"" + file + "\"");
    // Remembers the failure, so later requests with this key return null without touching the file
    // again.
    s.fonts.emplace(key, nullptr);
    return nullptr;
  }
  TTF_SetFontStyle(f, style.underline ? TTF_STYLE_UNDERLINE : TTF_STYLE_NORMAL);
  TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(f, script_tag(script));
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  s.fonts.emplace(key, f);
  return f;
}

// Decodes one code point and moves i past it; i must be below s.size(). The bytes E0 B8 81 give
// extra = 2 and mask 0x0F, then 0, 0x38 and 0xE01, a Thai letter. A sequence cut short stops at
// the end of the string, and a stray continuation byte yields a value below 0x40, which no script
// claims.
uint32_t next_codepoint(std::string_view s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra && i < s.size(); ++k) cp = cp << 6 | (s[i++] & 0x3F);
  return cp;
}

}  // namespace

std::optional<Script> letter_script(uint32_t c) {
  if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
      (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
      (c >= 0xFE70 && c <= 0xFEFF)) {
    return Script::Arabic;
  }
  if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F)) return Script::Hebrew;
  if (c >= 0x0900 && c <= 0x097F) return Script::Devanagari;
  if (c >= 0x0E00 && c <= 0x0E7F) return Script::Thai;
  if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF)) return Script::Kana;
  if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) ||
      (c >= 0x3130 && c <= 0x318F)) {
    return Script::Hangul;
  }
  if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF)) return Script::Han;
  // Greek and Cyrillic (0x370 to 0x52F) count as Latin here, so they share its font and script
  // tag.
  bool latin = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F) ||
               (c >= 0x370 && c <= 0x52F);
  if (latin) return Script::Latin;
  return std::nullopt;
}

// Position decides, not frequency: one Latin letter ahead of a long Arabic sentence makes the
// whole text Latin.
Script dominant_script(std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    if (auto s = letter_script(next_codepoint(utf8, i))) return *s;
  }
  return Script::Latin;
}

bool is_right_to_left(Script s) { return s == Script::Arabic || s == Script::Hebrew; }

// Takes the lock itself, so calling it while holding text_detail::lock() would deadlock. When the
// libraries aren't ready, face_index is left untouched.
std::string font_file_for(Script s, bool bold, int* face_index) {
  TextState& st = state();
  std::lock_guard lock(st.mutex);
  if (!ensure_ready(st)) return {};
  auto [file, index] = resolve_file(st, s, bold);
  if (face_index) *face_index = index;
  return file;
}

void set_font_family_for(Script s, const std::string& family) {
  TextState& st = state();
  std::lock_guard lock(st.mutex);
  if (family.empty()) {
    st.families.erase(s);
  } else {
    st.families[s] = family;
  }
  // The file cache must go, or a fallback stored earlier would outlive the change. Open fonts can
  // stay, being keyed by file rather than family; clearing reported lets a missing family be
  // logged again.
  st.files.clear();
  st.reported.clear();
}

namespace text_detail {

std::unique_lock<std::mutex> lock() { return std::unique_lock(state().mutex); }

bool ready() { return ensure_ready(state()); }

TTF_Font* font(Script s, const TextStyle& style, bool rtl) {
  return open_font(state(), s, style, rtl);
}

}  // namespace text_detail

}  // namespace tc
