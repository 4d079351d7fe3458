// Draws the language pictures: each language's own name in white, to be tinted when drawn.
//   make_lang_tiles OUT_DIR
#include <cstdio>
#include <filesystem>

#include "platform/gfx/png.h"
#include "platform/gfx/text_raster.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_lang_tiles OUT_DIR\n");
    return 2;
  }
  struct Name {
    const char* code;
    const char* name;
  };
  static const Name names[] = {
      {"ru", "Русский"},   {"en", "English"},   {"ar", "العربية"},   {"de", "Deutsch"},
      {"es", "Español"},   {"fa", "فارسی"},     {"fr", "Français"},  {"he", "עברית"},
      {"hi", "हिन्दी"},      {"id", "Indonesia"}, {"it", "Italiano"},  {"ja", "日本語"},
      {"ko", "한국어"},     {"nl", "Nederlands"}, {"pl", "Polski"},   {"pt", "Português"},
      {"ro", "Română"},    {"th", "ไทย"},        {"tr", "Türkçe"},   {"uk", "Українська"},
      {"vi", "Tiếng Việt"}, {"zh", "中文"},
  };
  const std::filesystem::path out = argv[1];
  // Missing parent folders are made too, and a folder that already exists is accepted; a real
  // failure throws and ends the run before anything is drawn.
  std::filesystem::create_directories(out);
  tc::TextStyle style;
  style.size = 34;
  style.bold = true;
  int failed = 0;
  for (const Name& n : names) {
    tc::Image img = tc::render_text(n.name, style, 170);
    // When the native name gives an empty image, the language code is drawn instead and saved
    // under the same file name.
    if (img.empty()) img = tc::render_text(n.code, style, 170);
    const std::string file = (out / (std::string(n.code) + ".png")).string();
    if (img.empty() || !tc::write_png(file, img)) {
      std::fprintf(stderr, "make_lang_tiles: cannot draw %s\n", file.c_str());
      // A failure is counted and the loop goes on, so one run names each picture that could not be
      // made; a single failure is enough for exit code 1.
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
