/*
 * Tests maps saved as JSON with a seal that depends on a key belonging to the installation. A save
 * keeps the former good file as the previous copy, and a load that cannot accept the main file
 * turns to that copy. Most tests therefore save settings(1) and then settings(2), harm the main
 * file, and expect 1 back with one log line. Files that fail are set aside under another name
 * rather than overwritten. The write hook and the map checks are global, so tests that set them
 * also clear them.
 */
#include "platform/storage/protected_map.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/runtime/log.h"
#include "platform/storage/files.h"
#include "platform/storage/json_text.h"
#include "tests/platform/storage/temp_dir.h"

namespace tc {
namespace {
using test::slurp;
using test::spit;
using test::TempDir;

// The run number is what tells one save from another when a test asks which copy came back.
Map settings(int run) {
  Map m;
  m["music"] = 1;
  m["sound"] = 0;
  m["lang"] = "de";
  m["run"] = run;
  return m;
}

// Picks values that a careless round trip would change: the largest 64-bit integers, the smallest
// positive double, a real that is whole, and minus zero.
TEST(ProtectedMaps, RoundTripKeepsNumbersNestingAndKeyOrder) {
  TempDir dir;
  ProtectedMaps maps(dir.path());
  Map m;
  m["zeta"] = 1;
  m["alpha"] = 0.1;
  m["int_max"] = std::numeric_limits<int64_t>::max();
  m["uint_max"] = std::numeric_limits<uint64_t>::max();
  m["neg"] = -42;
  m["tiny"] = 5e-324;
  m["third"] = 1.0 / 3.0;
  m["whole_real"] = 2.0;
  m["neg_zero"] = -0.0;
  m["text"] = "Привет \"quoted\" \\ \n";
  m["nest"] = Map::parse(R"({"b":[1,2.5,{"y":null,"x":true}],"a":{}})");
  m["empty_list"] = Map::array();
  ASSERT_TRUE(maps.save("shorts_map.json", m));

  auto back = ProtectedMaps(dir.path()).load("shorts_map.json");
  ASSERT_TRUE(back);
  // Comparing the written text also catches a changed key order, or a 2.0 that came back as 2,
  // which comparing values could let through.
  EXPECT_EQ(back->dump(), m.dump());
  EXPECT_TRUE((*back)["int_max"].is_number_integer());
  EXPECT_TRUE((*back)["uint_max"].is_number_unsigned());
  EXPECT_TRUE((*back)["whole_real"].is_number_float());
  // Minus zero equals zero in a comparison, so the sign has to be looked at directly.
  EXPECT_TRUE(std::signbit((*back)["neg_zero"].get<double>()));
  EXPECT_EQ((*back)["third"].get<double>(), 1.0 / 3.0);
  EXPECT_EQ((*back)["tiny"].get<double>(), 5e-324);
}

TEST(ProtectedMaps, FileIsReadableJsonFollowedBySeal) {
  TempDir dir;
  ProtectedMaps maps(dir.path());
  ASSERT_TRUE(maps.save("setting.json", settings(3)));
  std::string bytes = slurp(dir / "setting.json");
  // Searched from the end, as the seal is the last thing in the file; everything before its line
  // break must parse as JSON on its own.
  size_t seal = bytes.rfind("\nhmac-sha256:");
  ASSERT_NE(seal, std::string::npos);
  EXPECT_EQ(Map::parse(bytes.substr(0, seal)), settings(3));
  // The seal is keyed by the installation's own key, kept private in the save folder.
  struct stat st{};
  ASSERT_EQ(::stat((dir / "install.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 32);
  // No permission bit may be set for the group or for others.
  EXPECT_EQ(st.st_mode & 077, 0u);
}

// A first run has no file yet, and that is no fault: nothing is returned and nothing logged,
// unlike a file that is present but damaged.
TEST(ProtectedMaps, MissingFileIsNoRecordWithoutComplaint) {
  TempDir dir;
  LogCapture cap;
  EXPECT_FALSE(ProtectedMaps(dir.path()).load("setting.json"));
  EXPECT_TRUE(cap.lines().empty());
}

TEST(ProtectedMaps, SecondSaveKeepsFirstAsPreviousCopy) {
  TempDir dir;
  ProtectedMaps maps(dir.path());
  ASSERT_TRUE(maps.save("setting.json", settings(1)));
  // The first save finds no earlier file, so there is nothing to keep as the previous copy.
  EXPECT_FALSE(maps.load_backup("setting.json"));
  ASSERT_TRUE(maps.save("setting.json", settings(2)));
  EXPECT_EQ(maps.load("setting.json"), settings(2));
  EXPECT_EQ(maps.load_backup("setting.json"), settings(1));
}

// One way to spoil a saved file in place; the name only labels failures.
struct Damage {
  const char* name;
  std::function<void(const TempDir&, const std::string& file)> apply;
};

// Flips the lowest bit of one byte and keeps the length. Counted from the end, 1 is the last byte,
// so the offset must be at least 1 there and no more than the file's size; from the start it
// counts from 0 and must be below the size.
void flip_byte(const std::filesystem::path& p, size_t from_end_or_start, bool from_end) {
  std::string b = slurp(p);
  size_t i = from_end ? b.size() - from_end_or_start : from_end_or_start;
  b[i] ^= 0x01;
  spit(p, b);
}

// Every entry is run twice, once with a previous copy to fall back on and once without.
const Damage kDamages[] = {
    {"flipped byte in the text",
     [](const TempDir& d, const std::string& f) { flip_byte(d / f, 3, false); }},
    {"flipped byte in the seal",
     [](const TempDir& d, const std::string& f) { flip_byte(d / f, 5, true); }},
    {"truncated", [](const TempDir& d, const std::string& f) {
       std::string b = slurp(d / f);
       spit(d / f, b.substr(0, b.size() / 2));
     }},
    {"last byte cut", [](const TempDir& d, const std::string& f) {
       std::string b = slurp(d / f);
       spit(d / f, b.substr(0, b.size() - 1));
     }},
    {"empty", [](const TempDir& d, const std::string& f) { spit(d / f, ""); }},
    {"edited value with the old seal", [](const TempDir& d, const std::string& f) {
       std::string b = slurp(d / f);
       // The replacement has the same length and leaves valid JSON with sensible values, so
       // nothing but the seal can give the edit away.
       b.replace(b.find("\"de\""), 4, "\"fr\"");
       spit(d / f, b);
     }},
    {"from another installation", [](const TempDir& d, const std::string& f) {
       // The other folder gets an installation key of its own, so this file is whole and properly
       // sealed, only not under the key used here.
       TempDir other;
       ProtectedMaps(other.path()).save(f, settings(99));
       spit(d / f, slurp(other / f));
     }},
    {"another map's file of this installation", [](const TempDir& d, const std::string& f) {
       // Sealed with the right key but saved under another name. It must still be rejected, so a
       // seal has to be bound to the name as well as to the text.
       ProtectedMaps(d.path()).save("other.json", settings(99));
       spit(d / f, slurp(d / "other.json"));
     }},
    {"a folder in its place", [](const TempDir& d, const std::string& f) {
       std::filesystem::remove(d / f);
       // Something exists under the name but cannot be read as a file; that has to count as
       // damage, not as a missing record.
       std::filesystem::create_directory(d / f);
     }},
};

TEST(ProtectedMaps, DamagedPrimaryFallsBackToPreviousGoodCopy) {
  for (const auto& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    TempDir dir;
    ProtectedMaps maps(dir.path());
    ASSERT_TRUE(maps.save("setting.json", settings(1)));
    ASSERT_TRUE(maps.save("setting.json", settings(2)));
    damage.apply(dir, "setting.json");
    // Capturing starts after the damage is done, so only lines from the load are counted.
    LogCapture cap;
    EXPECT_EQ(maps.load("setting.json"), settings(1));
    EXPECT_EQ(cap.count("setting.json"), 1);
  }
}

// With one save there is no previous copy. The result is the same as for a missing file, but the
// log line shows that something was there and was rejected.
TEST(ProtectedMaps, DamagedWithoutBackupIsNoRecord) {
  for (const auto& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    TempDir dir;
    ProtectedMaps maps(dir.path());
    ASSERT_TRUE(maps.save("setting.json", settings(1)));
    damage.apply(dir, "setting.json");
    LogCapture cap;
    EXPECT_FALSE(maps.load("setting.json"));
    EXPECT_EQ(cap.count("setting.json"), 1);
  }
}

TEST(ProtectedMaps, SavingOverDamagedPrimaryKeepsGoodBackupAndSetsDamagedAside) {
  TempDir dir;
  ProtectedMaps maps(dir.path());
  ASSERT_TRUE(maps.save("setting.json", settings(1)));
  ASSERT_TRUE(maps.save("setting.json", settings(2)));
  flip_byte(dir / "setting.json", 3, false);
  // Read before the save, which moves the damaged file to another name.
  std::string damaged = slurp(dir / "setting.json");

  ASSERT_TRUE(maps.save("setting.json", settings(3)));
  EXPECT_EQ(maps.load("setting.json"), settings(3));
  // The save must check the main file before making it the previous copy; otherwise the damaged
  // bytes would replace the last good settings.
  EXPECT_EQ(maps.load_backup("setting.json"), settings(1));
  EXPECT_EQ(slurp(dir / "setting.json.rejected"), damaged);
}

TEST(ProtectedMaps, EveryRejectedCopyIsKeptUnderItsOwnNumber) {
  TempDir dir;
  ProtectedMaps maps(dir.path());
  std::vector<std::string> damaged;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(maps.save("setting.json", settings(i)));
    // Each round leaves a damaged main file for the next save to find. Three rounds and the
    // closing save set three files aside, the first without a number and the others as 2 and 3.
    spit(dir / "setting.json", "damaged " + std::to_string(i));
    damaged.push_back(slurp(dir / "setting.json"));
  }
  ASSERT_TRUE(maps.save("setting.json", settings(9)));
  EXPECT_EQ(slurp(dir / "setting.json.rejected"), damaged[0]);
  EXPECT_EQ(slurp(dir / "setting.json.rejected.2"), damaged[1]);
  EXPECT_EQ(slurp(dir / "setting.json.rejected.3"), damaged[2]);
  EXPECT_EQ(maps.load("setting.json"), settings(9));
}

// The seal cannot be checked once the key is gone; what passes its full check is kept.
TEST(ProtectedMaps, LostOrDamagedKeyKeepsValidFilesAndSealsThemAgain) {
  // A key file of the wrong length is treated like a lost one; "short" is 5 bytes where 32 are
  // needed.
  const std::pair<const char*, std::function<void(const TempDir&)>> losses[] = {
      {"missing", [](const TempDir& d) { std::filesystem::remove(d / "install.key"); }},
      {"damaged", [](const TempDir& d) { spit(d / "install.key", "short"); }},
  };
  for (const auto& [what, lose] : losses) {
    SCOPED_TRACE(what);
    TempDir dir;
    ASSERT_TRUE(ProtectedMaps(dir.path()).save("setting.json", settings(1)));
    ASSERT_TRUE(ProtectedMaps(dir.path()).save("setting.json", settings(2)));
    ASSERT_TRUE(ProtectedMaps(dir.path()).save("checked.json", settings(3)));
    // The saved map has run 3, so this check refuses it. With the key gone, such a check is what
    // remains to judge the contents by.
    set_map_check("checked.json", [](const Map& m) { return m["run"] == 4; });
    std::string old_key = slurp(dir / "install.key");
    lose(dir);

    LogCapture cap;
    // Made after the key was lost, so that it has to deal with the loss itself instead of still
    // holding the old key.
    ProtectedMaps maps(dir.path());
    EXPECT_EQ(maps.load("setting.json"), settings(2));
    EXPECT_EQ(maps.load_backup("setting.json"), settings(1));
    EXPECT_FALSE(maps.load("checked.json"));
    // The lost key is reported once, not again for each file read under it.
    ASSERT_EQ(cap.count("installation key was"), 1) << ::testing::PrintToString(cap.lines());
    EXPECT_EQ(cap.count(std::string("key was ") + what), 1);
    EXPECT_NE(slurp(dir / "install.key"), old_key);
    // Sealed under the new key, so the next run reads them without a word.
    cap.clear();
    EXPECT_EQ(ProtectedMaps(dir.path()).load("setting.json"), settings(2));
    EXPECT_EQ(cap.count("setting.json"), 0);
    // The file that failed its check is set aside at its next save, not destroyed.
    std::string refused = slurp(dir / "checked.json");
    // Run 5 does not meet the check either, but the save goes through: a registered check does not
    // hold back saves.
    ASSERT_TRUE(maps.save("checked.json", settings(5)));
    EXPECT_EQ(slurp(dir / "checked.json.rejected"), refused);
    // The check is registered by file name outside the object, so it would otherwise last into the
    // next round and into other tests.
    set_map_check("checked.json", nullptr);
  }
}

TEST(ProtectedMaps, SealedTextThatIsNoUsableMapFallsBackAndSaysWhy) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    const char* what;
    std::string text;
    const char* said;
  };
  // The last column is the reason expected in the log. The number 1e400 is beyond what a double
  // can hold, and the parser turns the whole text down for it.
  const Case cases[] = {
      {"nested 100,000 levels", "{\"a\":" + deep + "}", "nested deeper than 32 levels"},
      {"invalid JSON", "{\"run\": 3,", "not JSON"},
      {"a list", "[1, 2]", "not a map"},
      {"a number out of range", "{\"run\": 1e400}", "not JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ProtectedMaps maps(dir.path());
    ASSERT_TRUE(maps.save("setting.json", settings(1)));
    ASSERT_TRUE(maps.save("setting.json", settings(2)));
    // The text gets a valid seal, so the load passes that stage and the fallback can only come
    // from what the text holds.
    ASSERT_TRUE(write_sealed_text(dir.path(), "setting.json", c.text));
    LogCapture cap;
    EXPECT_EQ(maps.load("setting.json"), settings(1));
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_NE(cap.lines()[0].find("passes its seal but holds no readable map"), std::string::npos)
        << cap.lines()[0];
    EXPECT_NE(cap.lines()[0].find(c.said), std::string::npos) << cap.lines()[0];
    // The next save keeps the good copy as the previous one.
    ASSERT_TRUE(maps.save("setting.json", settings(3)));
    EXPECT_EQ(maps.load_backup("setting.json"), settings(1));
  }
}

TEST(ProtectedMaps, OversizedFileIsDamagedAndNeverReadWhole) {
  TempDir dir;
  ProtectedMaps maps(dir.path());
  ASSERT_TRUE(maps.save("setting.json", settings(1)));
  ASSERT_TRUE(maps.save("setting.json", settings(2)));
  Map big = settings(2);
  // The padding alone fills the limit, and the rest of the map takes it over.
  big["pad"] = std::string(kMaxMapBytes, 'x');
  LogCapture cap;
  EXPECT_FALSE(maps.save("setting.json", big));
  EXPECT_EQ(cap.count("larger than"), 1);
  // One byte too many is enough. The message names the size, so the file is turned away for its
  // length before its missing seal matters.
  spit(dir / "setting.json", std::string(kMaxMapBytes + 1, ' '));
  cap.clear();
  EXPECT_EQ(maps.load("setting.json"), settings(1));
  EXPECT_EQ(cap.count("larger than 1048576 bytes"), 1) << ::testing::PrintToString(cap.lines());
}

TEST(ProtectedMaps, ValueDeeperThanAFileMayHoldIsNotSaved) {
  TempDir dir;
  ProtectedMaps maps(dir.path());
  Map m = settings(1);
  Map* at = &m;
  // Each turn puts one more object inside the last. The outer map is a level too, so after
  // kMaxJsonDepth turns the value is one level too deep.
  for (int i = 0; i < kMaxJsonDepth; ++i) at = &((*at)["x"] = Map::object());
  LogCapture cap;
  EXPECT_FALSE(maps.save("setting.json", m));
  EXPECT_EQ(cap.count("nesting deeper"), 1);
}

// Values come from files, so the range is applied before converting: 1e300 gives 100, -1e300 gives
// -100 and 2.9 is cut to 2. Text, null and absent keys give the fallback of -1.
TEST(ProtectedMaps, NumbersReadFromMapsAreRangeChecked) {
  const Map m = Map::parse(R"({"int": 7, "big": 1e300, "neg": -1e300, "max": 2147483647,
                               "real": 2.9, "text": "5", "null": null})");
  struct Case {
    const char* key;
    int want;
  };
  const Case cases[] = {{"int", 7},  {"big", 100},  {"neg", -100}, {"max", 100},
                        {"real", 2}, {"text", -1}, {"null", -1},  {"absent", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(clamped_int_at(m, c.key, -100, 100, -1), c.want);
  }
  // The plain reader does not limit the number, and it gives nothing when asked for a key of a
  // list.
  EXPECT_EQ(number_at(m, "big"), 1e300);
  EXPECT_FALSE(number_at(Map::array({1}), "int"));
}

class InterruptedWrite : public ::testing::TestWithParam<WriteStage> {
 protected:
  // Runs even when an ASSERT ends the test early, so a hook left in place cannot make later saves
  // fail.
  void TearDown() override { set_write_fault_hook(nullptr); }
};

TEST_P(InterruptedWrite, LeavesTheOldFileReadable) {
  TempDir dir;
  ProtectedMaps maps(dir.path());
  ASSERT_TRUE(maps.save("setting.json", settings(1)));
  ASSERT_TRUE(maps.save("setting.json", settings(2)));
  WriteStage stop = GetParam();
  // Returning true makes the write stop at that stage, as if the program had died there.
  set_write_fault_hook([stop](WriteStage s) { return s == stop; });
  EXPECT_FALSE(maps.save("setting.json", settings(3)));
  set_write_fault_hook(nullptr);

  // As after a restart: a fresh reader sees the last complete save, the half-done temp
  // file is ignored, and the next save goes through.
  ProtectedMaps after(dir.path());
  EXPECT_EQ(after.load("setting.json"), settings(2));
  ASSERT_TRUE(after.save("setting.json", settings(4)));
  EXPECT_EQ(after.load("setting.json"), settings(4));
  // The main file was still whole after the interruption, so this save turns it, and not the
  // unfinished settings(3), into the previous copy.
  EXPECT_EQ(after.load_backup("setting.json"), settings(2));
}

// At both stages the old file is still the one that loads; the new one has not taken its place
// yet.
INSTANTIATE_TEST_SUITE_P(Stages, InterruptedWrite,
                         ::testing::Values(WriteStage::TempWritten, WriteStage::BackupKept));

TEST(ProtectedMaps, TornTempFileFromACrashIsIgnored) {
  TempDir dir;
  ProtectedMaps maps(dir.path());
  ASSERT_TRUE(maps.save("setting.json", settings(1)));
  // Ten bytes stand for a write that was cut off. A load must not take up the temp file, nor
  // complain about it.
  spit(dir / "setting.json.tmp", slurp(dir / "setting.json").substr(0, 10));
  EXPECT_EQ(maps.load("setting.json"), settings(1));
}

TEST(ProtectedMaps, BadInputIsRefusedWithOneLineAndNothingWritten) {
  TempDir dir;
  ProtectedMaps maps(dir.path());
  ASSERT_TRUE(maps.save("setting.json", settings(1)));
  Map nan_map = settings(2);
  nan_map["bad"] = std::nan("");
  Map inf_nested = settings(2);
  // The infinity sits in a map within a list, so looking only at the top-level values would miss
  // it.
  inf_nested["deep"] = Map::array({1, Map{{"x", INFINITY}}});
  Map bad_utf8 = settings(2);
  // The bytes 0xff and 0xfe cannot occur in UTF-8 at all.
  bad_utf8["lang"] = std::string("\xff\xfe");

  struct Case {
    const char* what;
    std::string name;
    Map map;
  };
  const Case cases[] = {
      {"parent path", "../setting.json", settings(2)},
      {"sub folder", "a/setting.json", settings(2)},
      {"empty name", "", settings(2)},
      {"dot dot", "..", settings(2)},
      {"not a map", "setting.json", Map::array({1, 2})},
      {"text, not a map", "setting.json", Map("text")},
      {"not a number", "setting.json", nan_map},
      {"infinity deep inside", "setting.json", inf_nested},
      {"invalid UTF-8", "setting.json", bad_utf8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture cap;
    EXPECT_FALSE(maps.save(c.name, c.map));
    EXPECT_EQ(cap.lines().size(), 1u);
    // Refusal has to come before any file is touched: the main file is unchanged, and since no
    // previous copy has appeared, the save did not get as far as keeping one.
    EXPECT_EQ(maps.load("setting.json"), settings(1));
    EXPECT_FALSE(maps.load_backup("setting.json"));
  }
  // The parent path must not have been written beside the test folder either.
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "setting.json"));
  LogCapture cap;
  EXPECT_FALSE(maps.load("../setting.json"));
  EXPECT_EQ(cap.count("refused"), 1);
}

TEST(ProtectedMaps, KeyNeverReachesTheLog) {
  TempDir dir;
  LogCapture cap;
  ProtectedMaps maps(dir.path());
  maps.save("setting.json", settings(1));
  // The damage makes the load log something, so the search below has lines to look through.
  flip_byte(dir / "setting.json", 3, false);
  maps.load("setting.json");
  std::string key = slurp(dir / "install.key");
  std::string hex;
  // Read as unsigned, since a negative char shifted right would index before the digits. A byte
  // 0xA7 becomes "a7".
  for (unsigned char c : key) {
    const char* digits = "0123456789abcdef";
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  for (const auto& line : cap.lines()) {
    // The key is looked for both as raw bytes and as hex text, the two forms in which it could
    // slip into a line.
    EXPECT_EQ(line.find(key), std::string::npos);
    EXPECT_EQ(line.find(hex), std::string::npos);
  }
}

}  // namespace
}  // namespace tc
