// Draws the dialogs' pictures that carry words, with the game's own texts and text renderer:
// the quit question "UI/exit/spr_exit_<code>.png" in every language of the text table, and
// the "play in English" choice "UI/dlg/no_internet_4.png".
//   make_dialog_pictures OUT_DIR EXIT_CARD.png ENGLISH_CHOICE.png
// The two card pictures are the rasterised templates beside this file.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "localisation/text_table_data.h"
#include "platform/gfx/png.h"
#include "platform/gfx/text_raster.h"

namespace {

constexpr int kExitKey = 13;  // "exit" in the text table's key order

struct Rgb {
  int r, g, b;
};
constexpr Rgb kQuestionColour{232, 61, 74};
constexpr Rgb kEnglishColour{122, 74, 0};

struct Box {
  int x, y, w, h;
};

// The largest size from `size` down whose wrapped lines fit the box; empty if none does.
tc::Image fit_text(std::string_view text, int size, const Box& box) {
  for (; size >= 16; size -= 2) {
    tc::TextStyle style;
    style.size = size;
    style.bold = true;
    tc::Image img = tc::render_text(text, style, box.w);
    if (!img.empty() && img.width <= box.w && img.height <= box.h) return img;
  }
  return {};
}

// Lays white text, coloured, centred in the box, over the card.
void write_over(tc::Image& card, const tc::Image& text, const Box& box, Rgb colour) {
  const int ox = box.x + (box.w - text.width) / 2, oy = box.y + (box.h - text.height) / 2;
  for (int y = 0; y < text.height; ++y)
    for (int x = 0; x < text.width; ++x) {
      const int cx = ox + x, cy = oy + y;
      if (cx < 0 || cy < 0 || cx >= card.width || cy >= card.height) continue;
      const double a = text.at(x, y)[3] / 255.0;
      if (a <= 0) continue;
      uint8_t* p = card.at(cx, cy);
      const double below = p[3] / 255.0 * (1 - a);
      const double out = a + below;
      const int c[3] = {colour.r, colour.g, colour.b};
      for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>((c[i] * a + p[i] * below) / out + 0.5);
      p[3] = static_cast<uint8_t>(out * 255 + 0.5);
    }
}

bool draw(const std::filesystem::path& file, const std::string& card_file, std::string_view text,
          int size, const Box& box, Rgb colour) {
  tc::Image card;
  std::string error;
  if (!tc::decode_image_file(card_file, card, error)) {
    std::fprintf(stderr, "make_dialog_pictures: %s: %s\n", card_file.c_str(), error.c_str());
    return false;
  }
  const tc::Image words = fit_text(text, size, box);
  if (words.empty()) {
    std::fprintf(stderr, "make_dialog_pictures: \"%.*s\" fits no size in %s\n",
                 static_cast<int>(text.size()), text.data(), file.c_str());
    return false;
  }
  write_over(card, words, box, colour);
  std::filesystem::create_directories(file.parent_path());
  if (!tc::write_png(file.string(), card)) {
    std::fprintf(stderr, "make_dialog_pictures: cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_dialog_pictures OUT_DIR EXIT_CARD.png ENGLISH_CHOICE.png\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  bool ok = true;
  // Below the door of the card, inside its rim.
  const Box question{34, 136, 452, 152};
  for (const game::LanguageTexts& lang : game::kLanguageTexts) {
    const char* text = lang.plain[kExitKey];
    ok = draw(out / "UI/exit" / ("spr_exit_" + std::string(lang.code) + ".png"), argv[2],
              text ? text : "", 40, question, kQuestionColour) && ok;
  }
  // Right of the "EN" bubble.
  const Box word{108, 8, 214, 58};
  ok = draw(out / "UI/dlg/no_internet_4.png", argv[3], "English", 38, word, kEnglishColour) && ok;
  return ok ? 0 : 1;
}
