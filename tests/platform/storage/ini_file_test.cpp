/*
 * Exercises a small settings file of sections and keys: defaults, writing, hand-made input,
 * limits, and opening by name through the storage object. Each successful write goes straight to
 * disk, so the tests check it with a second reader or by looking at the raw text, not by asking
 * the object that wrote. Reads never fail outright: a missing or unusable value gives the caller's
 * default, while refused writes return false and log a line.
 */
#include "platform/storage/ini_file.h"

#include <gtest/gtest.h>

#include "platform/runtime/log.h"
#include "platform/storage/storage.h"
#include "tests/platform/storage/temp_dir.h"

namespace tc {
namespace {
using test::slurp;
using test::spit;
using test::TempDir;

TEST(IniFile, MissingFileReadsDefaults) {
  TempDir dir;
  IniFile ini(dir / "metric.ini");
  EXPECT_FALSE(ini.has("variable", "shorts_first_play"));
  EXPECT_EQ(ini.read_real("variable", "shorts_first_play", 0), 0);
  EXPECT_EQ(ini.read_string("discovered", "rm_menu", "none"), "none");
}

TEST(IniFile, EveryWriteIsOnDiskAtOnceAndReadsBackInAFreshReader) {
  TempDir dir;
  IniFile ini(dir / "metric.ini");
  ASSERT_TRUE(ini.write_real("variable", "shorts_first_play", -1));
  ASSERT_TRUE(ini.write_real("discovered", "rm_menu", 1));
  ASSERT_TRUE(ini.write_real("discovered", "rm_start", 1));
  ASSERT_TRUE(ini.write_real("variable", "half", 0.5));
  ASSERT_TRUE(ini.write_real("variable", "third", 1.0 / 3.0));
  // Quotes, a backslash, a line break, an equals sign and brackets all mean something in this
  // format, so the text comes back whole only if it is escaped on writing.
  ASSERT_TRUE(ini.write_string("variable", "text", "say \"hi\"\\\nnext = [x]"));
  ASSERT_TRUE(ini.write_real("variable", "shorts_first_play", 1));

  IniFile back(dir / "metric.ini");
  EXPECT_EQ(back.read_real("variable", "shorts_first_play", 0), 1);
  EXPECT_EQ(back.read_real("discovered", "rm_menu", 0), 1);
  EXPECT_EQ(back.read_real("variable", "half", 0), 0.5);
  // Compared exactly, so the number must be written with enough digits to give back the same
  // double.
  EXPECT_EQ(back.read_real("variable", "third", 0), 1.0 / 3.0);
  EXPECT_EQ(back.read_string("variable", "text", ""), "say \"hi\"\\\nnext = [x]");
  EXPECT_EQ(back.read_string("discovered", "rm_menu", ""), "1");
  std::string text = slurp(dir / "metric.ini");
  // The later write of 1 replaced the -1 in its place at the head of the section, and whole
  // numbers are written without a decimal point.
  EXPECT_NE(text.find("[variable]\nshorts_first_play=1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[discovered]\nrm_menu=1\nrm_start=1\n"), std::string::npos) << text;
}

TEST(IniFile, ReadsHandWrittenFiles) {
  TempDir dir;
  // Covers a comment, spaces around key and value, a carriage return at a line's end, text with
  // and without quotes, and a quoted number that still reads as a number.
  spit(dir / "consent_info",
       "; comment\n[consent]\n  init = 1 \r\n[other]\nname=\"a b\"\nplain=free text\n"
       "number=\"7\"\n");
  IniFile ini(dir / "consent_info");
  EXPECT_EQ(ini.read_real("consent", "init", 0), 1);
  EXPECT_EQ(ini.read_string("other", "name", ""), "a b");
  EXPECT_EQ(ini.read_string("other", "plain", ""), "free text");
  EXPECT_EQ(ini.read_real("other", "number", 0), 7);
}

TEST(IniFile, BadInputGivesOneLineAndASafeResult) {
  TempDir dir;
  spit(dir / "metric.ini", "stray=1\n[variable]\nshorts_first_play=abc\nno equals sign\nok=2\n");
  LogCapture cap;
  IniFile ini(dir / "metric.ini");
  // However many lines of the file cannot be used, loading reports them in one line, and the good
  // entries after them still count.
  EXPECT_EQ(cap.count("unreadable"), 1);
  EXPECT_EQ(ini.read_real("variable", "ok", 0), 2);

  cap.clear();
  EXPECT_EQ(ini.read_real("variable", "shorts_first_play", 0), 0);
  EXPECT_EQ(cap.count("not a number"), 1);

  cap.clear();
  EXPECT_FALSE(ini.write_real("variable", "x", std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(ini.write_real("bad]name", "x", 1));
  EXPECT_FALSE(ini.write_real("variable", "a=b", 1));
  EXPECT_FALSE(ini.write_real("variable", "", 1));
  // Keys that would read back as comments.
  EXPECT_FALSE(ini.write_real("variable", "#x", 1));
  EXPECT_FALSE(ini.write_real("variable", ";x", 1));
  // Six refused writes, one line each: infinity, a bracket in the section name, an equals sign in
  // the key, an empty key, and two keys that begin like a comment.
  EXPECT_EQ(cap.lines().size(), 6u);
  EXPECT_FALSE(IniFile(dir / "metric.ini").has("variable", "x"));
}

// The clamp has to come before the conversion, since turning 1e300 into an int is undefined. A
// half is cut to 0. The default of 7 is returned as it is, although it lies outside the range of
// -1 to 1.
TEST(IniFile, NumbersOutOfRangeAreClampedForWholeNumberReads) {
  TempDir dir;
  spit(dir / "metric.ini", "[v]\nbig=1e300\nneg=-1e300\none=1\nhalf=0.5\ntext=\"x\"\n");
  IniFile ini(dir / "metric.ini");
  EXPECT_EQ(ini.read_int("v", "big", 7, -1, 1), 1);
  EXPECT_EQ(ini.read_int("v", "neg", 7, -1, 1), -1);
  EXPECT_EQ(ini.read_int("v", "one", 7, -1, 1), 1);
  EXPECT_EQ(ini.read_int("v", "half", 7, -1, 1), 0);
  EXPECT_EQ(ini.read_int("v", "text", 7, -1, 1), 7);
  EXPECT_EQ(ini.read_int("v", "absent", 7, -1, 1), 7);
}

TEST(IniFile, LargeFilesAreBoundedInSizeAndTime) {
  TempDir dir;
  std::string many = "[discovered]\n";
  // Sixty thousand keys make any search through the whole list for each line read show up as a
  // very slow test.
  for (int i = 0; i < 60000; ++i) many += "rm_" + std::to_string(i) + "=1\n";
  spit(dir / "metric.ini", many);
  IniFile ini(dir / "metric.ini");
  EXPECT_EQ(ini.read_real("discovered", "rm_59999", 0), 1);
  ASSERT_TRUE(ini.write_real("discovered", "rm_60000", 1));
  EXPECT_EQ(IniFile(dir / "metric.ini").read_real("discovered", "rm_0", 0), 1);

  // The section and its key come before the padding, yet are not found: a file over the limit is
  // dropped whole, not read up to the limit.
  spit(dir / "metric.ini", "[v]\nx=1\n" + std::string(kMaxIniBytes, ';'));
  LogCapture cap;
  EXPECT_FALSE(IniFile(dir / "metric.ini").has("v", "x"));
  EXPECT_EQ(cap.count("larger than"), 1);
}

TEST(Storage, OpenIniStaysInTheSaveFolder) {
  TempDir data;
  TempDir save;
  // The nested folder does not exist yet; the first write has to succeed all the same.
  Storage s(data.path(), save.path() / "nested");
  auto ini = s.open_ini("metric.ini");
  ASSERT_TRUE(ini);
  ASSERT_TRUE(ini->write_real("discovered", "rm_menu", 1));
  EXPECT_TRUE(std::filesystem::exists(save / "nested/metric.ini"));
  LogCapture cap;
  EXPECT_FALSE(s.open_ini("../metric.ini"));
  // Even a folder below the save folder is refused: the name must be a plain file name.
  EXPECT_FALSE(s.open_ini("a/metric.ini"));
  EXPECT_EQ(cap.count("refused"), 2);
}

}  // namespace
}  // namespace tc
