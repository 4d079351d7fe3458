// Stops the build when a language could not speak a line the game asks for.
//   tc_voice_check lists VOICE_DIR             the sources, before anything is spoken
//   tc_voice_check pack CODE PACK_DIR VOICE_DIR  a pack, once its manifest is written
// The English lists (VOICE_DIR/*.voice) are the lines the game asks for. Every language of
// VOICE_DIR/languages.txt other than English has a folder of its own with one list per
// English list and the same names in it, and a colours.txt with the words it names the
// colours by. Every problem is reported, one a line, before the exit code says 1.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include <unicode/unistr.h>

#include "localisation/text_table_data.h"

namespace fs = std::filesystem;

namespace {

// Reads tab-separated lists of named lines, compares them by name, and passes findings to
// problem(), which prints them and raises a shared count that decides the exit code. read_rows
// does the raw parsing for the lists, the colour words and the language table; rows that it or its
// callers reject are reported and dropped, so later steps work on well-formed ones. The lists mode
// holds each other language against the English lists and its own colour words, while the pack
// mode holds a built manifest against the English names alone.
constexpr const char* kEnglish = "en";

// The colours as voice-line names spell them, in the text table's colour-key order.
const std::array<std::string, game::kColourKeyCount> kColours = {
    "red", "yellow", "blue", "green", "orange", "purple",
    "brown", "pink", "black", "white", "grey", "light_blue"};

// Counts for the whole run and is never reset: a process runs one mode, the checks carry on after
// a finding, and both modes read the count at their end.
int g_problems = 0;

void problem(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
  ++g_problems;
}

struct Line {
  std::string name, words;
  std::string where;  // "file:line"
};

// One list: its lines in file order.
struct List {
  std::string area;  // the file name without ".voice"
  std::vector<Line> lines;
};

// Walks from lead byte to lead byte, taking the number of continuation bytes from the lead's top
// bits. For 0xC3 0xA9, 0xC3 >> 5 is 6, so one more byte is due, and 0xA9 >> 6 is 2 as required. A
// sequence cut off by the end of the string fails.
bool valid_utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    i += 1 + extra;
  }
  return true;
}

// Names later become file names, since check_pack looks for name + ".ogg"; the allowed set has no
// slash, and a leading dot is refused.
bool valid_name(const std::string& n) {
  if (n.empty() || n[0] == '.') return false;
  return std::all_of(n.begin(), n.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '.' || c == '-';
  });
}

// Full Unicode case folding, for comparing words whatever their case; it can change the length, as
// "ß" becomes "ss".
std::string fold(const std::string& s) {
  std::string out;
  icu::UnicodeString::fromUTF8(s).foldCase().toUTF8String(out);
  return out;
}

// The tab-separated rows of a file, with comments and blank lines left out; each row keeps
// its "file:line" for messages.
std::vector<std::pair<std::string, std::vector<std::string>>> read_rows(const fs::path& file,
                                                                       const std::string& shown) {
  std::vector<std::pair<std::string, std::vector<std::string>>> rows;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    problem(shown, "cannot be read");
    return rows;
  }
  std::string text;
  int n = 0;
  while (std::getline(in, text)) {
    ++n;
    std::string where = shown + ":" + std::to_string(n);
    // Reported but also stripped, so the rest of the row is still checked and a line holding only
    // the return counts as blank below.
    if (!text.empty() && text.back() == '\r') {
      problem(where, "ends in a carriage return (save the file with plain line ends)");
      text.pop_back();
    }
    if (text.empty() || text[0] == '#') continue;
    if (!valid_utf8(text)) {
      problem(where, "is not UTF-8");
      continue;
    }
    std::vector<std::string> cells;
    size_t start = 0;
    for (size_t tab; (tab = text.find('\t', start)) != std::string::npos; start = tab + 1)
      cells.push_back(text.substr(start, tab - start));
    // Whatever follows the last tab is pushed even when empty, so a row has at least one cell and
    // callers may read cells[0] unchecked. "red\trouge" gives two cells, and "red\t" gives "red"
    // and an empty one.
    cells.push_back(text.substr(start));
    rows.emplace_back(where, std::move(cells));
  }
  return rows;
}

// A row dropped here never reaches the list, so in a language folder its name may be reported a
// second time, as lacking.
List read_list(const fs::path& file, const std::string& shown) {
  List list{file.stem().string(), {}};
  for (auto& [where, cells] : read_rows(file, shown)) {
    if (cells.size() != 2) {
      problem(where, "needs exactly one tab, between the line's name and its words");
      continue;
    }
    if (!valid_name(cells[0])) {
      problem(where, "'" + cells[0] + "' is no voice-line name (letters, digits, _ . -)");
      continue;
    }
    if (cells[1].find_first_not_of(' ') == std::string::npos) {
      problem(where, cells[0] + " has no words");
      continue;
    }
    list.lines.push_back({cells[0], cells[1], where});
  }
  return list;
}

// The lists of a folder, by area, in name order.
std::vector<List> read_lists(const fs::path& dir, const std::string& shown_prefix) {
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error code, a folder that cannot be opened yields no files instead of throwing;
  // check_lists reports an empty English set itself.
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".voice") files.push_back(e.path());
  // Directory order is unspecified; sorting keeps the messages, and which definition counts as the
  // first, the same from run to run.
  std::sort(files.begin(), files.end());
  std::vector<List> lists;
  for (const auto& f : files) lists.push_back(read_list(f, shown_prefix + f.filename().string()));
  return lists;
}

// Every name once across a language's lists; a second definition is reported.
std::map<std::string, const Line*> index_names(const std::vector<List>& lists) {
  // The pointers lead into the caller's lists, which must outlive the map. emplace keeps the
  // earlier entry, so the message can point back to it.
  std::map<std::string, const Line*> names;
  for (const List& l : lists)
    for (const Line& line : l.lines) {
      auto [it, fresh] = names.emplace(line.name, &line);
      if (!fresh) problem(line.where, line.name + " is defined again (first at " + it->second->where + ")");
    }
  return names;
}

// The colour a line's name is about ("shorts_g0_p1_light_blue_2" is about light_blue), or -1.
int colour_of(const std::string& name) {
  // Compares whole parts between underscores, so "bored" does not count as red. In
  // "shorts_g0_p1_light_blue_2" the part "light" is joined with the "blue" after it and gives
  // index 11; without the join, the later "blue" would give 2. The first colour found wins.
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t us; (us = name.find('_', start)) != std::string::npos; start = us + 1)
    parts.push_back(name.substr(start, us - start));
  parts.push_back(name.substr(start));
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string one = parts[i];
    if (one == "light" && i + 1 < parts.size() && parts[i + 1] == "blue") one = "light_blue";
    for (size_t c = 0; c < kColours.size(); ++c)
      if (kColours[c] == one) return static_cast<int>(c);
  }
  return -1;
}

const game::LanguageTexts* text_table_row(const std::string& code) {
  for (const game::LanguageTexts& l : game::kLanguageTexts)
    if (code == l.code) return &l;
  return nullptr;
}

// The folded forms of each colour in a language (empty where colours.txt says nothing).
std::vector<std::vector<std::string>> read_colours(const fs::path& file, const std::string& code) {
  // One entry per colour even when the file is missing, so callers can index by colour number; an
  // empty entry makes check_language skip that colour.
  std::vector<std::vector<std::string>> forms(kColours.size());
  const std::string shown = code + "/colours.txt";
  if (!fs::exists(file)) {
    problem(shown, "is missing: it lists the words the lines name each colour by");
    return forms;
  }
  const game::LanguageTexts* row = text_table_row(code);
  for (auto& [where, cells] : read_rows(file, shown)) {
    auto at = std::find(kColours.begin(), kColours.end(), cells[0]);
    if (at == kColours.end()) {
      problem(where, "'" + cells[0] + "' is not one of the twelve colours");
      continue;
    }
    size_t c = static_cast<size_t>(at - kColours.begin());
    // A filled entry doubles as the mark that this colour was already seen, so the first row is
    // the one that stays.
    if (!forms[c].empty()) {
      problem(where, cells[0] + " is listed twice");
      continue;
    }
    if (cells.size() < 2 || cells[1].empty()) {
      problem(where, cells[0] + " has no word");
      continue;
    }
    // Without a row or a word in the text table there is nothing to compare with. A mismatch is
    // reported, yet the words are still taken below, so the lines can be checked against them.
    const char* table = row ? row->colours[c] : nullptr;
    if (table && fold(cells[1]) != fold(table))
      problem(where, cells[0] + " is \"" + table + "\" in the text table; its first word must be that");
    // Empty cells must stay out: an empty form is found in any string, so every line about this
    // colour would pass.
    for (size_t k = 1; k < cells.size(); ++k)
      if (!cells[k].empty()) forms[c].push_back(fold(cells[k]));
  }
  for (size_t c = 0; c < kColours.size(); ++c)
    if (forms[c].empty()) problem(shown, "names no word for " + kColours[c]);
  return forms;
}

void check_language(const fs::path& voice_dir, const std::string& code,
                    const std::vector<List>& english) {
  const fs::path dir = voice_dir / code;
  if (!fs::is_directory(dir)) {
    problem(code + "/", "is missing: every line of the game needs its " + code + " words");
    return;
  }
  std::vector<List> lists = read_lists(dir, code + "/");
  index_names(lists);
  auto colours = read_colours(dir / "colours.txt", code);

  for (const List& en : english) {
    // Lists are paired by file name, so a line moved to another area is reported both as foreign
    // there and as lacking here.
    auto own = std::find_if(lists.begin(), lists.end(), [&](const List& l) { return l.area == en.area; });
    if (own == lists.end()) {
      problem(code + "/" + en.area + ".voice",
              "is missing (" + std::to_string(en.lines.size()) + " lines in " + en.area + ".voice)");
      continue;
    }
    std::set<std::string> wanted;
    for (const Line& l : en.lines) wanted.insert(l.name);
    std::set<std::string> have;
    for (const Line& l : own->lines) {
      have.insert(l.name);
      if (!wanted.count(l.name)) {
        problem(l.where, l.name + " is not a line of " + en.area + ".voice");
        continue;
      }
      int c = colour_of(l.name);
      // Skips lines about no colour, and colours without words, which read_colours has already
      // reported once.
      if (c < 0 || colours[static_cast<size_t>(c)].empty()) continue;
      const std::string words = fold(l.words);
      const auto& forms = colours[static_cast<size_t>(c)];
      // A substring is enough, so inflected words pass: the form "rouge" is found in "les rouges".
      // Both sides are folded, and one matching form will do.
      if (std::none_of(forms.begin(), forms.end(),
                       [&](const std::string& f) { return words.find(f) != std::string::npos; }))
        problem(l.where, l.name + " never names " + kColours[static_cast<size_t>(c)] +
                             " by a word of " + code + "/colours.txt");
    }
    for (const Line& l : en.lines)
      if (!have.count(l.name))
        problem(code + "/" + en.area + ".voice", "lacks " + l.name + " (" + l.where + ")");
  }
  // The reverse of the loop above, which starts from the English lists and so never meets a list
  // that only this language has.
  for (const List& l : lists)
    if (std::none_of(english.begin(), english.end(), [&](const List& en) { return en.area == l.area; }))
      problem(code + "/" + l.area + ".voice", "has no English list " + l.area + ".voice beside it");
}

// code -> espeak-ng voice, in file order.
std::vector<std::pair<std::string, std::string>> read_languages(const fs::path& voice_dir) {
  std::vector<std::pair<std::string, std::string>> langs;
  std::set<std::string> seen;
  for (auto& [where, cells] : read_rows(voice_dir / "languages.txt", "languages.txt")) {
    const std::string& code = cells[0];
    // islower is undefined for negative values other than EOF, hence the casts for bytes above
    // 127.
    bool ok_code = code.size() == 2 && std::islower(static_cast<unsigned char>(code[0])) &&
                   std::islower(static_cast<unsigned char>(code[1]));
    if (!ok_code || cells.size() != 2 || cells[1].empty() ||
        cells[1].find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") != std::string::npos) {
      problem(where, "needs a two-letter code, a tab and an espeak-ng voice name");
      continue;
    }
    if (!seen.insert(code).second) {
      problem(where, code + " is listed twice");
      continue;
    }
    langs.emplace_back(code, cells[1]);
  }
  // Checked both ways: each language of the text table needs a valid row here, and each accepted
  // row needs a place in the table.
  for (const game::LanguageTexts& l : game::kLanguageTexts)
    if (!seen.count(l.code)) problem("languages.txt", std::string("lacks ") + l.code + ", a language of the game");
  for (const auto& [code, voice] : langs)
    if (!text_table_row(code)) problem("languages.txt", code + " is not a language of the game");
  return langs;
}

int check_lists(const fs::path& voice_dir) {
  // Only files directly in the folder are read, so the lists in the language subfolders do not mix
  // with the English ones.
  std::vector<List> english = read_lists(voice_dir, "");
  if (english.empty()) problem(voice_dir.string(), "holds no English .voice list");
  index_names(english);
  for (const auto& [code, voice] : read_languages(voice_dir))
    if (code != kEnglish) check_language(voice_dir, code, english);
  return g_problems ? 1 : 0;
}

int check_pack(const std::string& code, const fs::path& pack, const fs::path& voice_dir) {
  const std::string shown = "pack " + code;
  nlohmann::json m;
  try {
    std::ifstream in(pack / "manifest.json");
    m = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    // Returns at once, as nothing further can be compared; a missing file also lands here, because
    // parsing empty input throws.
    problem(shown, std::string("manifest.json does not read: ") + e.what());
    return 1;
  }
  if (m.value("code", "") != code) problem(shown, "manifest.json is for another code");
  std::map<std::string, uintmax_t> listed;
  // A manifest without "files" counts as an empty one, so every wanted line is then reported as
  // lacking.
  for (const auto& f : m.value("files", nlohmann::json::array())) {
    std::string name = f.value("name", "");
    listed[name] = f.value("size", uintmax_t{0});
    std::error_code ec;
    // The || runs its left side first, so ec is already set when it is tested. On failure
    // file_size returns the largest uintmax_t value, and ec catches the case where the listed size
    // is that same number.
    if (fs::file_size(pack / name, ec) != listed[name] || ec)
      problem(shown, name + " is not there at its listed size");
  }
  // A set, because a name defined twice in the English lists still stands for one sound file.
  std::set<std::string> wanted;
  for (const List& l : read_lists(voice_dir, ""))
    for (const Line& line : l.lines) wanted.insert(line.name + ".ogg");
  for (const std::string& w : wanted)
    if (!listed.count(w)) problem(shown, "lacks " + w);
  for (const auto& [name, size] : listed)
    if (!wanted.count(name)) problem(shown, name + " is no line the game asks for");
  return g_problems ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  // Mode and argument count are matched together, so a known mode with the wrong number of
  // arguments falls through to the usage text and code 2, apart from the 1 that means problems
  // were found.
  if (a.size() == 2 && a[0] == "lists") return check_lists(a[1]);
  if (a.size() == 4 && a[0] == "pack") return check_pack(a[1], a[2], a[3]);
  std::fprintf(stderr,
               "usage: tc_voice_check lists VOICE_DIR\n"
               "       tc_voice_check pack CODE PACK_DIR VOICE_DIR\n");
  return 2;
}
