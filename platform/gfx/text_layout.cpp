// Lays text out line by line: ICU finds the line breaks and the right-to-left runs, each
// letter takes the font of its script (digits and punctuation stay in the font around them
// when it has them), and SDL2_ttf shapes every piece with HarfBuzz.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <unicode/brkiter.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gfx/text_fonts.h"

namespace tc {
namespace {

using icu::UnicodeString;

// A stretch of text in a single font and direction. The UTF-8 stays in logical order, because the
// font's shaping direction does the reversing; the font is borrowed from the shared table and must
// not be closed here.
struct Piece {
  std::string utf8;
  TTF_Font* font;
};

struct Line {
  std::vector<Piece> pieces;
  int width = 0;
};

bool is_mark(UChar32 c) {
  int8_t t = u_charType(c);
  return t == U_NON_SPACING_MARK || t == U_COMBINING_SPACING_MARK || t == U_ENCLOSING_MARK;
}

// Keeps a reference to the paragraph, so the string must outlive the layout and stay unchanged.
// Fonts are looked up both on construction and in line(), so the text lock has to be held
// throughout.
class Layout {
 public:
  Layout(const UnicodeString& para, const TextStyle& style) : para_(para), style_(style) {
    std::string utf8;
    para.toUTF8String(utf8);
    Script base = dominant_script(utf8);
    assign_fonts(base);
  }

  // The pieces of para[a, b) in visual order, trailing spaces dropped.
  Line line(int32_t a, int32_t b) const {
    Line out;
    while (b > a && u_isWhitespace(para_.char32At(b - 1))) --b;
    // A range of nothing but spaces yields no pieces and width 0, yet render_text still gives it a
    // row.
    if (b <= a) return out;
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_openSized(b - a, 0, &err),
                                                        ubidi_close);
    const UChar* text = para_.getBuffer() + a;
    // The range is analysed on its own: its base direction comes from its own first strong letter,
    // left to right if it has none. ICU keeps pointing at this text rather than copying it.
    ubidi_setPara(bidi.get(), text, b - a, UBIDI_DEFAULT_LTR, nullptr, &err);
    int32_t runs = U_SUCCESS(err) ? ubidi_countRuns(bidi.get(), &err) : 0;
    if (U_FAILURE(err)) runs = 0;
    for (int32_t r = 0; r < runs; ++r) {
      int32_t start = 0, length = 0;
      bool rtl = ubidi_getVisualRun(bidi.get(), r, &start, &length) == UBIDI_RTL;
      // Cuts the run where the script changes, in logical order. In a right-to-left run with
      // segments [0,2) and [2,3), the later one stands further left, so the reversed list places
      // [2,3) first.
      std::vector<std::pair<int32_t, int32_t>> segs;
      for (int32_t i = a + start; i < a + start + length;) {
        int32_t j = i;
        while (j < a + start + length && fonts_[j] == fonts_[i]) ++j;
        segs.push_back({i, j});
        i = j;
      }
      if (rtl) std::reverse(segs.begin(), segs.end());
      for (auto [i, j] : segs) {
        Piece p;
        para_.tempSubStringBetween(i, j).toUTF8String(p.utf8);
        p.font = text_detail::font(fonts_[i], style_, rtl);
        if (!p.font) continue;
        int w = 0, h = 0;
        // The width is the sum of the same measurements render_text uses to advance, so alignment
        // and drawing agree.
        if (TTF_SizeUTF8(p.font, p.utf8.c_str(), &w, &h) == 0) out.width += w;
        out.pieces.push_back(std::move(p));
      }
    }
    return out;
  }

  // Lays the range out afresh for each probe: shaping can join or kern letters, so widths of parts
  // can't simply be added up.
  int width(int32_t a, int32_t b) const { return line(a, b).width; }

 private:
  // Fills one script per UTF-16 unit, so line() can index it with ICU offsets. Characters before
  // the first letter start out in the base script.
  void assign_fonts(Script base) {
    fonts_.assign(para_.length(), base);
    Script cur = base;
    TTF_Font* latin = text_detail::font(Script::Latin, style_, false);
    for (int32_t i = 0; i < para_.length();) {
      UChar32 c = para_.char32At(i);
      int32_t n = U16_LENGTH(c);
      Script pick = cur;
      if (auto s = letter_script(static_cast<uint32_t>(c))) {
        // Japanese and Korean fonts carry the Han letters their text uses.
        bool han_in_base = *s == Script::Han && (base == Script::Kana || base == Script::Hangul);
        cur = han_in_base ? base : *s;
        pick = cur;
      } else if (!is_mark(c)) {
        // A digit or sign missing from the current font borrows the Latin one for itself alone;
        // cur is unchanged, so the next character tries the surrounding font again. Marks skip
        // this test, so an accent isn't sent to another font for lack of a glyph.
        TTF_Font* f = text_detail::font(cur, style_, false);
        if (f && !TTF_GlyphIsProvided32(f, static_cast<Uint32>(c)) && latin &&
            TTF_GlyphIsProvided32(latin, static_cast<Uint32>(c))) {
          pick = Script::Latin;
        }
      }
      // Both halves of a surrogate pair get the same script; otherwise line() could cut the pair
      // in two.
      for (int32_t k = 0; k < n && i + k < para_.length(); ++k) fonts_[i + k] = pick;
      i += n;
    }
  }

  const UnicodeString& para_;
  TextStyle style_;
  std::vector<Script> fonts_;  // per UTF-16 unit
};

// One shared breaker, created on first use. A failed creation is remembered as null, and
// break_lines then cuts between letters. It holds the text last set on it, so its use relies on
// the lock render_text holds.
icu::BreakIterator* line_breaker() {
  static std::unique_ptr<icu::BreakIterator> it = [] {
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> b(
        icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), err));
    if (U_FAILURE(err)) b.reset();
    return b;
  }();
  return it.get();
}

// Greedy filling at the line-break opportunities; a piece wider than the limit on its own
// is cut between letters (never before a mark).
std::vector<std::pair<int32_t, int32_t>> break_lines(const UnicodeString& para,
                                                     const Layout& layout, int max_width) {
  int32_t len = para.length();
  // An empty paragraph also leaves here, as the range {0, 0}, which keeps its blank row.
  if (max_width <= 0 || layout.width(0, len) <= max_width) return {{0, len}};
  std::vector<std::pair<int32_t, int32_t>> lines;
  icu::BreakIterator* bi = line_breaker();
  if (bi) bi->setText(para);
  int32_t start = 0;
  while (start < len) {
    // best stays -1 until a break opportunity fits. first remembers the nearest opportunity, the
    // furthest a cut between letters may go.
    int32_t best = -1;
    int32_t first = len;
    if (bi) {
      first = bi->following(start);
      if (first == icu::BreakIterator::DONE) first = len;
      for (int32_t pos = first; pos != icu::BreakIterator::DONE && pos <= len; pos = bi->next()) {
        // Trailing spaces aren't measured, so a space never pushes a word over the limit. With a
        // limit of 50 and opportunities measuring 20, 45 and 70, the second is taken.
        if (layout.width(start, pos) > max_width) break;
        best = pos;
      }
    }
    if (best < 0) {
      best = start;
      for (int32_t q = para.moveIndex32(start, 1); q <= first; q = para.moveIndex32(q, 1)) {
        if (q < len && is_mark(para.char32At(q))) continue;
        if (layout.width(start, q) > max_width) break;
        best = q;
        // Needed to end the loop: moving on from the end of the text returns the end again, and q
        // would stay <= first for ever.
        if (q >= len) break;
      }
      // Not even one letter fits, so it is taken anyway with its marks; without this, start would
      // never advance.
      if (best == start) {
        best = para.moveIndex32(start, 1);
        while (best < len && is_mark(para.char32At(best))) best = para.moveIndex32(best, 1);
      }
    }
    lines.push_back({start, best});
    start = best;
  }
  return lines;
}

// Keeps the larger alpha where pieces overlap, so a clear margin can't erase a neighbour's edge:
// 200 under 90 stays 200. Pixels outside dst are skipped.
void blit_max(Image& dst, const SDL_Surface* rgba, int x0, int y0) {
  for (int y = 0; y < rgba->h; ++y) {
    int dy = y0 + y;
    if (dy < 0 || dy >= dst.height) continue;
    const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      int dx = x0 + x;
      if (dx < 0 || dx >= dst.width) continue;
      uint8_t* d = dst.at(dx, dy);
      d[0] = d[1] = d[2] = 255;
      d[3] = std::max(d[3], row[x * 4 + 3]);
    }
  }
}

}  // namespace

// Works in two passes: lay out each line to learn the widest line and the tallest font, then draw
// into an image of that size. The lock is held to the end, since the pieces use shared fonts.
Image render_text(std::string_view utf8, const TextStyle& style, int max_width, HAlign align) {
  std::string text(utf8);
  std::replace(text.begin(), text.end(), '#', '\n');
  if (text.find_first_not_of(" \n\t") == std::string::npos) return {};
  auto guard = text_detail::lock();
  if (!text_detail::ready()) return {};
  TextStyle st = style;
  st.size = std::clamp(style.size, 1, 512);
  TTF_Font* base = text_detail::font(dominant_script(text), st, false);
  if (!base) return {};

  std::vector<Line> lines;
  size_t from = 0;
  // The <= lets a trailing break add an empty line: "a#" has size 2, so from = 2 still runs once
  // and gives a second row.
  while (from <= text.size()) {
    size_t to = std::min(text.find('\n', from), text.size());
    UnicodeString para = UnicodeString::fromUTF8(text.substr(from, to - from));
    Layout layout(para, st);
    for (auto [a, b] : break_lines(para, layout, max_width)) lines.push_back(layout.line(a, b));
    from = to + 1;
  }

  // Every line has the same height, from the tallest font in the text, so labels of one
  // size line up whatever their script.
  int ascent = TTF_FontAscent(base), descent = -TTF_FontDescent(base);
  int skip = TTF_FontLineSkip(base);
  int width = 0;
  for (const Line& l : lines) {
    width = std::max(width, l.width);
    for (const Piece& p : l.pieces) {
      ascent = std::max(ascent, TTF_FontAscent(p.font));
      // SDL_ttf reports descent as a negative number, hence the sign change.
      descent = std::max(descent, -TTF_FontDescent(p.font));
      skip = std::max(skip, TTF_FontLineSkip(p.font));
    }
  }
  skip = std::max(skip, ascent + descent);
  if (width <= 0) return {};
  // The last row needs no spacing below it. With ascent 15, descent 5, skip 24 and 3 lines, the
  // height is 24 * 2 + 20 = 68.
  int height = skip * (static_cast<int>(lines.size()) - 1) + ascent + descent;
  Image out(width, height);
  for (size_t n = 0; n < lines.size(); ++n) {
    const Line& l = lines[n];
    int x = align == HAlign::Left    ? 0
            : align == HAlign::Right ? width - l.width
                                     : (width - l.width) / 2;
    int baseline = static_cast<int>(n) * skip + ascent;
    for (const Piece& p : l.pieces) {
      SDL_Surface* s =
          TTF_RenderUTF8_Blended(p.font, p.utf8.c_str(), SDL_Color{255, 255, 255, 255});
      if (!s) continue;
      // RGBA32 means bytes in R, G, B, A order on any machine, which blit_max relies on to find
      // alpha at byte 3.
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      if (!rgba) continue;
      SDL_LockSurface(rgba);
      // Fonts of different ascent share the baseline: at baseline 15, a piece with ascent 12
      // starts at row 3.
      blit_max(out, rgba, x, baseline - TTF_FontAscent(p.font));
      SDL_UnlockSurface(rgba);
      int w = 0, h = 0;
      TTF_SizeUTF8(p.font, p.utf8.c_str(), &w, &h);
      x += w;
      SDL_FreeSurface(rgba);
    }
  }
  return out;
}

}  // namespace tc
