// The picture check over the built game: every picture the game names (in its code, in its
// skeleton files) exists, and every picture drawn for it (SVGs, the pictures with words) is
// drawn rather than a flat shape; a picture marked as tinted takes the twelve tints apart.
// No picture the game names may be a skeleton generator's grey or white stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "curriculum/colour_table.h"
#include "localisation/text_table_data.h"
#include "platform/gfx/png.h"
#include "tests/datafiles/picture_check.h"

namespace {
namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string rel(const fs::path& p, const fs::path& root) {
  return p.lexically_relative(root).generic_string();
}

// What the game's files hold and where each picture comes from.
struct Pictures {
  fs::path source, data;
  std::map<std::string, bool> svg;         // picture drawn by an SVG -> the SVG is tinted
  std::map<std::string, std::string> named;  // picture the game names -> where

  Pictures() {
    const char* s = std::getenv("TC_SOURCE_DIR");
    const char* d = std::getenv("TC_DATAFILES");
    if (!s || !d) return;
    source = s;
    data = d;
    read_svgs();
    read_code();
    read_skeletons();
  }
  bool ready() const { return !source.empty() && fs::is_directory(data); }

  void read_svgs() {
    // The tint marker: class="tinted" on the root element (datafiles/art/README.md).
    static const std::regex tinted(R"re(<svg\b[^>]*\bclass\s*=\s*"[^"]*\btinted\b)re");
    const fs::path art = source / "datafiles/art";
    for (const auto& e : fs::recursive_directory_iterator(art)) {
      if (e.path().extension() != ".svg") continue;
      std::string png = rel(e.path(), art);
      png.replace(png.size() - 4, 4, ".png");
      svg[png] = std::regex_search(read_file(e.path()), tinted);
    }
  }

  // Every "....png" the game's code spells out, and the families it puts together per language.
  void read_code() {
    static const std::regex literal(R"re("([^"\s<>]+\.png)")re");
    for (const char* dir : {"app", "curriculum", "game", "kit", "localisation", "parents", "shell", "shorts"}) {
      for (const auto& e : fs::recursive_directory_iterator(source / dir)) {
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        if (e.path().filename() == "make_dialog_pictures.cpp" || e.path().filename() == "make_lang_tiles.cpp")
          continue;
        const std::string text = read_file(e.path());
        for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m)
          named.emplace((*m)[1], rel(e.path(), source));
      }
    }
    for (const game::LanguageTexts& lang : game::kLanguageTexts) {
      named.emplace("UI/exit/spr_exit_" + std::string(lang.code) + ".png", "the exit dialog");
      named.emplace("lang/" + std::string(lang.code) + ".png", "the language room");
    }
  }

  void read_skeletons() {
    for (const auto& e : fs::recursive_directory_iterator(data)) {
      if (e.path().extension() != ".json" || !e.is_regular_file()) continue;
      nlohmann::json j = nlohmann::json::parse(read_file(e.path()), nullptr, false);
      if (!j.is_object() || !j.contains("bones") || !j.contains("attachments")) continue;
      for (const auto& a : j["attachments"])
        named.emplace(rel(e.path().parent_path() / a.value("picture", ""), data),
                      rel(e.path(), data));
    }
  }

  // A picture no SVG draws: a skeleton's grey or white stand-in.
  bool stand_in(const std::string& picture) const {
    if (svg.count(picture)) return false;
    const std::string name = fs::path(picture).filename().string();
    auto ends = [&](const std::string& tail) {
      return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    return ends("_body.png") || ends("_part.png");
  }
};

const Pictures& pictures() {
  static const Pictures p;
  return p;
}

std::array<int, 12> learning_colours() {
  std::array<int, 12> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = game::kLearningColours[i].value;
  return out;
}

class PictureCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pictures().ready()) GTEST_SKIP() << "needs TC_SOURCE_DIR and a built TC_DATAFILES";
  }
};

TEST_F(PictureCheck, EveryPictureTheGameNamesExists) {
  const Pictures& p = pictures();
  for (const auto& [picture, where] : p.named)
    EXPECT_TRUE(fs::is_regular_file(p.data / picture)) << picture << " (named by " << where << ")";
}

TEST_F(PictureCheck, EveryDrawnPictureIsMoreThanAFlatShape) {
  const Pictures& p = pictures();
  std::set<std::string> drawn;
  for (const auto& [picture, tinted] : p.svg) drawn.insert(picture);
  for (const auto& [picture, where] : p.named) {
    if (!p.stand_in(picture)) drawn.insert(picture);
  }
  for (const std::string& picture : drawn) {
    tc::Image image;
    std::string error;
    if (!tc::decode_image_file((p.data / picture).string(), image, error)) {
      ADD_FAILURE() << picture << ": " << error;
      continue;
    }
    const tc_test::PictureLook look = tc_test::look_of(image);
    // A skeleton may leave its body empty when its parts draw the whole figure.
    if (look.drawn == 0 && fs::path(picture).filename() == "body.png") continue;
    const std::string fault = tc_test::flat_shape_fault(look);
    EXPECT_TRUE(fault.empty()) << picture << " is " << fault;
  }
}

TEST_F(PictureCheck, TintedPicturesTakeTheTwelveColoursApart) {
  const Pictures& p = pictures();
  for (const auto& [picture, tinted] : p.svg) {
    if (!tinted) continue;
    tc::Image image;
    std::string error;
    ASSERT_TRUE(tc::decode_image_file((p.data / picture).string(), image, error)) << picture << ": " << error;
    const std::string fault = tc_test::tint_fault(tc_test::tint_reading(image, learning_colours()));
    EXPECT_TRUE(fault.empty()) << picture << " is marked tinted but " << fault;
  }
}

TEST_F(PictureCheck, NoPictureIsAStandIn) {
  const Pictures& p = pictures();
  for (const auto& [picture, where] : p.named) {
    EXPECT_FALSE(p.stand_in(picture)) << picture << " (named by " << where << ") has no SVG";
  }
}

}  // namespace
