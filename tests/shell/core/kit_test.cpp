// The kit's settings writer and device-language mapper.
#include <gtest/gtest.h>

#include "game/globals.h"
#include "kit/device_language.h"
#include "kit/settings_writer.h"
#include "shell/settings.h"
#include "tests/shell/shell_fixture.h"

namespace game {
namespace {

TEST(SettingsWriter, StoresTheSwitchesAndLanguageAndKeepsEveryOtherKey) {
  test::ShellGame g;
  // The seed must be in place before get_setting() so that keys the writer does not set can be
  // shown to survive. The run count goes from 7 to 8 on the way.
  g.seed_settings({{"run", 7}, {"new_lvl_22", 1}, {"drav_intro", 0}});
  get_setting();
  global.music = 0;
  global.sound = 1;
  global.current_mod = "de";
  save_settings();
  auto saved = g.read_settings();
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["music"], 0);
  EXPECT_EQ((*saved)["sound"], 1);
  EXPECT_EQ((*saved)["lang"], "de");
  EXPECT_EQ((*saved)["run"], 8);
  EXPECT_EQ((*saved)["new_lvl_22"], 1);
  EXPECT_EQ((*saved)["drav_intro"], 0);
  EXPECT_EQ(global.setting, *saved);  // the copy in memory is what reads back
}

TEST(SettingsWriter, ReportsAFailedSave) {
  test::ShellGame g;
  tc::Map m = tc::Map::object();
  // A name that climbs out of the save directory makes the write fail, which the caller learns
  // only from the return value.
  EXPECT_FALSE(tc::write_settings(g.maps(), "../escape.json", m, 1, 1, "en"));
  EXPECT_TRUE(tc::write_settings(g.maps(), "setting.json", m, 1, 0, "fr"));
  // The caller's map is updated in place: sound now holds the 0 of the second call.
  EXPECT_EQ(m["sound"], 0);
}

TEST(DeviceLanguage, MapsLocalesToTwoLetterCodes) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Only the part before the first separator matters, in lower case. The old codes iw and in
  // become he and id, the three-letter jpn becomes ja, and input that names no language gives en.
  const Case cases[] = {
      {"en_US.UTF-8", "en"}, {"pt_BR", "pt"},  {"zh-Hans-CN", "zh"}, {"de", "de"},
      {"iw_IL", "he"},       {"in_ID", "id"},  {"FR-ca", "fr"},      {"uk_UA.utf8@euro", "uk"},
      {"C", "en"},           {"POSIX", "en"},  {"", "en"},           {"jpn", "ja"},
      {"../x", "en"},        {"1a_ZZ", "en"},  {"sv_SE", "sv"},
  };
  for (const Case& c : cases) EXPECT_EQ(tc::device_language_code(c.in), c.out) << c.in;
}

TEST(LanguageCode, OnlyTwoLowerCaseLettersOrXXReachAPath) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Nothing is repaired here: even "DE" becomes "XX" instead of being lowered.
  const Case cases[] = {{"de", "de"}, {"XX", "XX"}, {"DE", "XX"}, {"../", "XX"},
                        {"d", "XX"},  {"", "XX"},   {"deu", "XX"}, {"x1", "XX"}};
  for (const Case& c : cases) EXPECT_EQ(safe_lang_code(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace game
