// The build's voice check: what it lets through and what it stops, on a small copy of the
// voice folder (two lists, every language) with one fault planted per case.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Runs the voice check program as a separate process on a small folder built for each test, then
// compares its exit code and messages. SetUp copies the colour tables and language list from the
// real voice folder and writes two short line lists for every language, a set that passes. A test
// then damages one thing and expects the check to fail and name the place. The file helpers here
// write, read and patch that folder.
void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the check can read it.
  std::ofstream(p, std::ios::binary) << text;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void replace_in(const fs::path& p, const std::string& from, const std::string& to) {
  std::string text = slurp(p);
  // If the text is not found, replace throws std::out_of_range. A fault that no longer fits the
  // copied table thus stops the test instead of leaving the file undamaged.
  text.replace(text.find(from), from.size(), to);
  write(p, text);
}

class VoiceCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("tc_voicecheck_" + std::to_string(::getpid()));
    // Clears whatever an earlier run or case left, which also allows a test to call SetUp again
    // for a fresh copy.
    fs::remove_all(dir);
    const fs::path src = TC_VOICE_SOURCE;
    fs::create_directories(dir);
    fs::copy_file(src / "languages.txt", dir / "languages.txt");
    // The heading pushes the line itself to row 2, and the expected messages below cite
    // shell.voice:2. Adding or removing a row here changes them.
    write(dir / "shell.voice", "# English\nshorts_inspiration_1\tWell done!\n");
    write(dir / "short_9.voice", "shorts_g9_p1_blue\tPop all the blue bubbles!\n");
    // Every other language says the same lines with its own colour words.
    for (const auto& e : fs::directory_iterator(src)) {
      if (!e.is_directory()) continue;
      const std::string code = e.path().filename().string();
      fs::create_directories(dir / code);
      fs::copy_file(e.path() / "colours.txt", dir / code / "colours.txt");
      write(dir / code / "shell.voice", "shorts_inspiration_1\t!\n");
      // The line consists of just the language's own word for blue, which is enough for the check
      // that a line names its colour.
      write(dir / code / "short_9.voice", "shorts_g9_p1_blue\t" + blue_word(e.path()) + "\n");
    }
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string blue_word(const fs::path& lang) {
    std::ifstream in(lang / "colours.txt");
    for (std::string row; std::getline(in, row);)
      if (row.rfind("blue\t", 0) == 0) return row.substr(5, row.find('\t', 5) - 5);
    return "?";
  }

  // Runs the check; returns its exit code and leaves its messages in `said`.
  int run(const std::string& args) {
    const fs::path out = dir / "said.txt";
    // Only the error stream is caught, so an empty text in said means no complaint there.
    std::string cmd = std::string(TC_VOICE_CHECK) + " " + args + " 2> " + out.string();
    int rc = std::system(cmd.c_str());
    said = slurp(out);
    // A check that was ended by a signal has no exit code and gives -1, which matches neither the
    // expected 0 nor 1.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }

  fs::path dir;
  std::string said;
};

TEST_F(VoiceCheck, EveryLanguageWithEveryLinePasses) {
  EXPECT_EQ(run("lists " + dir.string()), 0) << said;
  EXPECT_EQ(said, "");
}

TEST_F(VoiceCheck, EachFaultIsNamedWhereItIs) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
    const char* message;
  };
  const Case cases[] = {
      {"a name in two English lists",
       [](const fs::path& d) { write(d / "short_9.voice", "shorts_g9_p1_blue\tPop!\nshorts_inspiration_1\tYay!\n"); },
       "short_9.voice:2: shorts_inspiration_1 is defined again (first at shell.voice:2)"},
      {"a language without a line",
       [](const fs::path& d) { write(d / "de" / "shell.voice", "# nothing yet\n"); },
       "de/shell.voice: lacks shorts_inspiration_1 (shell.voice:2)"},
      {"a misspelt name",
       [](const fs::path& d) { write(d / "fr" / "shell.voice", "shorts_inspiration_1\tBravo !\nshorts_inspiration_l\tBravo !\n"); },
       "fr/shell.voice:2: shorts_inspiration_l is not a line of shell.voice"},
      {"a list the language lacks",
       [](const fs::path& d) { fs::remove(d / "ja" / "short_9.voice"); },
       "ja/short_9.voice: is missing (1 lines in short_9.voice)"},
      {"the wrong colour",
       [](const fs::path& d) { write(d / "de" / "short_9.voice", "shorts_g9_p1_blue\tLass alle roten Blasen platzen!\n"); },
       "de/short_9.voice:1: shorts_g9_p1_blue never names blue by a word of de/colours.txt"},
      {"a colour named unlike the text table",
       [](const fs::path& d) { replace_in(d / "es" / "colours.txt", "\tRosado", "\tRosa"); },
       "pink is \"Rosado\" in the text table"},
      {"a line without a tab",
       [](const fs::path& d) { write(d / "ru" / "shell.voice", "shorts_inspiration_1 Молодец!\n"); },
       "ru/shell.voice:1: needs exactly one tab"},
      {"a language of the game left out",
       [](const fs::path& d) { write(d / "languages.txt", "en\ten\n"); },
       "languages.txt: lacks zh, a language of the game"},
  };
  for (const Case& c : cases) {
    // Rebuilds the whole folder, so each case carries its own fault and nothing from the case
    // before.
    SetUp();
    c.plant(dir);
    EXPECT_EQ(run("lists " + dir.string()), 1) << c.what;
    // Looks for the message as a part of the output, since one fault may cause further messages.
    EXPECT_NE(said.find(c.message), std::string::npos) << c.what << "\n" << said;
  }
}

TEST_F(VoiceCheck, APackMustHoldEveryLineAtItsListedSize) {
  const fs::path pack = dir / "pack";
  // The contents are no real audio; only their lengths of 5 and 3 bytes matter, to match the sizes
  // in the manifest. The placeholder checksums pass as well, so this mode does not hold them
  // against the files.
  write(pack / "shorts_inspiration_1.ogg", "12345");
  write(pack / "shorts_g9_p1_blue.ogg", "123");
  auto manifest = [&](const std::string& files) {
    write(pack / "manifest.json", R"({"code":"de","version":1,"files":[)" + files + "]}");
  };
  const std::string one = R"({"name":"shorts_inspiration_1.ogg","size":5,"sha256":"x"})";
  const std::string two = R"({"name":"shorts_g9_p1_blue.ogg","size":3,"sha256":"x"})";
  const std::string args = "pack de " + pack.string() + " " + dir.string();

  manifest(one + "," + two);
  EXPECT_EQ(run(args), 0) << said;
  // The second file still lies in the folder, so the failure shows that a line must also be listed
  // in the manifest.
  manifest(one);
  EXPECT_EQ(run(args), 1);
  EXPECT_NE(said.find("pack de: lacks shorts_g9_p1_blue.ogg"), std::string::npos) << said;
  // Listed with 4 bytes while the file has 3.
  manifest(one + R"(,{"name":"shorts_g9_p1_blue.ogg","size":4,"sha256":"x"})");
  EXPECT_EQ(run(args), 1);
  EXPECT_NE(said.find("not there at its listed size"), std::string::npos) << said;
}

}  // namespace
