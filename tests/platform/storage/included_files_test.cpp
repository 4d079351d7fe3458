/*
 * Checks that bundled files are found and read below a root folder, and how that root and the save
 * folder are chosen. Paths are judged by their text before the disk is touched, so a refused path
 * gives nothing and a log line even where a file could be found. The folder tests change
 * environment variables, which belong to the whole process, and put the earlier values back at the
 * end.
 */
#include "platform/storage/included_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/runtime/log.h"
#include "tests/platform/storage/temp_dir.h"

namespace tc {
namespace {
using test::spit;
using test::TempDir;

TEST(IncludedFiles, ExistsAndReadsInsideTheRoot) {
  TempDir root;
  spit(root / "UI/dlg/internet_bg.png", "png bytes");
  IncludedFiles files(root.path());
  EXPECT_TRUE(files.exists("UI/dlg/internet_bg.png"));
  EXPECT_EQ(files.read("UI/dlg/internet_bg.png"), "png bytes");
  EXPECT_FALSE(files.exists("UI/dlg/missing.png"));
  // A folder does not count as a file, though the path is there.
  EXPECT_FALSE(files.exists("UI/dlg"));
  EXPECT_FALSE(files.read("UI/dlg/missing.png"));
}

TEST(IncludedFiles, RefusesPathsThatCouldLeaveTheRoot) {
  TempDir outer;
  spit(outer / "secret.txt", "s");
  spit(outer / "root/en/a.ogg", "a");
  IncludedFiles files(outer / "root");
  // Some of these, such as "en/./a.ogg" and "en//a.ogg", would lead to the file created above;
  // they are refused for their form alone.
  const char* refused[] = {"../secret.txt", "en/../../secret.txt", "/etc/passwd", "",
                           "en/./a.ogg",    "en//a.ogg",           "en/",        "..",
                           "en\\a.ogg"};
  for (const char* p : refused) {
    SCOPED_TRACE(p);
    LogCapture cap;
    EXPECT_FALSE(files.exists(p));
    EXPECT_FALSE(files.read(p));
    // One line from exists and one from read.
    EXPECT_EQ(cap.count("refused"), 2);
  }
  EXPECT_TRUE(files.exists("en/a.ogg"));
  // Two dots inside a longer name are harmless; only a whole part made of ".." climbs.
  EXPECT_TRUE(is_safe_relative_path("a..b/c.d"));
}

TEST(IncludedFiles, RootComesFromOptionThenEnvironment) {
  EXPECT_EQ(IncludedFiles::find_root("/given"), "/given");
  const char* env = std::getenv("TC_DATAFILES");
  // Copied, because the pointer from getenv may not survive the setenv below.
  std::string saved = env ? env : "";
  ::setenv("TC_DATAFILES", "/from/env", 1);
  EXPECT_EQ(IncludedFiles::find_root(), "/from/env");
  ::unsetenv("TC_DATAFILES");
  EXPECT_EQ(IncludedFiles::find_root().filename(), "datafiles");
  if (env) ::setenv("TC_DATAFILES", saved.c_str(), 1);
}

TEST(SaveFolder, FollowsXdgDataHomeThenHome) {
  std::string xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_DATA_HOME", "/x/data", 1);
  EXPECT_EQ(default_save_dir(), "/x/data/twelve-colours");
  ::setenv("XDG_DATA_HOME", "relative", 1);
  ::setenv("HOME", "/home/kid", 1);
  // A relative XDG_DATA_HOME is ignored and the folder under HOME is taken, as if it were not set.
  EXPECT_EQ(default_save_dir(), "/home/kid/.local/share/twelve-colours");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(default_save_dir(), "/home/kid/.local/share/twelve-colours");
  if (xdg.empty()) ::unsetenv("XDG_DATA_HOME"); else ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace tc
