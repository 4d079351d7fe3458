// The text table: which list a code selects, the lookup's answers, and upper case.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/globals.h"
#include "localisation/text_table.h"

namespace game {
namespace {

// The order matters: the code is stored first, the table is filled from it, and only then is the
// key looked up. The chosen language stays in the globals afterwards.
std::string text_in(const std::string& code, const std::string& key) {
  global.current_mod = code;
  tav_scr_loc_text();
  return text_lookup(key);
}

// A key that is not in the list gives the list's size, which is one past the last text, so callers
// may index with the result only for keys that exist.
size_t key_index(const std::string& key) {
  const auto& k = text_keys();
  return static_cast<size_t>(std::find(k.begin(), k.end(), key) - k.begin());
}

// Searching backwards from position 0 can match only at the very start, which makes this a prefix
// test.
bool is_colour_key(const std::string& key) { return key.rfind("gc_", 0) == 0; }

// The tests write the language into the shared globals, so these are reset both before and after
// each one.
class TextTableTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_globals(); }
  void TearDown() override { reset_globals(); }
};

TEST_F(TextTableTest, CodesWithoutAListOfTheirOwnReadEnglish) {
  const std::vector<std::string> en = texts_for("en");
  // "EN" is among the codes that read English, but as an unknown code: codes are compared with
  // their case.
  for (const char* code : {"XX", "eo", "", "EN"}) EXPECT_EQ(texts_for(code), en) << code;
  EXPECT_EQ(text_in("XX", "retry"), "Retry");
  EXPECT_EQ(text_in("eo", "gc_grey"), "Gray");
}

TEST_F(TextTableTest, EveryLanguageHasOneTextPerKeyAndNamesColoursOnlyWhereItShould) {
  const std::vector<std::string> naming = {"en", "ru", "de", "es", "fr", "pt", "tr", "uk"};
  ASSERT_EQ(text_languages().size(), 22u);
  const std::vector<std::string> en = texts_for("en");
  for (const std::string& code : text_languages()) {
    const std::vector<std::string> t = texts_for(code);
    // The sizes must agree before the loop, which uses one index for the keys, this language's
    // texts and the English ones.
    ASSERT_EQ(t.size(), text_keys().size()) << code;
    const bool names = std::find(naming.begin(), naming.end(), code) != naming.end();
    for (size_t i = 0; i < t.size(); ++i) {
      const std::string& key = text_keys()[i];
      // Eight languages name the colours. The other fourteen must hold exactly "None" for them,
      // which text_lookup() takes as a sign to answer in English.
      if (is_colour_key(key) && !names) {
        EXPECT_EQ(t[i], "None") << code << " " << key;
      } else {
        EXPECT_FALSE(t[i].empty() || t[i] == "None") << code << " " << key;
        // A translation left in English would read wrong; "OK" is the same word in many.
        if (code != "en" && key != "ok" && key != "gc_orange") {
          EXPECT_NE(t[i], en[i]) << code << " " << key;
        }
      }
    }
  }
}

TEST_F(TextTableTest, ColourNamesStandInTheirKeysPlace) {
  struct Case {
    const char* code;
    const char* key;
    const char* text;
  };
  const Case cases[] = {{"en", "gc_lightblue", "Lightblue"}, {"ru", "gc_yellow", "Жёлтый"},
                        {"de", "gc_white", "Weiß"},          {"es", "gc_lightblue", "Azul claro"},
                        {"fr", "gc_brown", "Marron"},        {"pt", "gc_grey", "Cinza"},
                        {"tr", "gc_red", "Kırmızı"},         {"uk", "gc_orange", "Помаранчевий"}};
  // texts_for() takes the code as an argument, so these cases need neither the global language nor
  // a filled table.
  for (const Case& c : cases) EXPECT_EQ(texts_for(c.code)[key_index(c.key)], c.text) << c.code;
}

TEST_F(TextTableTest, ItalianHoldsNoneForColoursAndItalianElsewhere) {
  global.current_mod = "it";
  tav_scr_loc_text();
  const TextTable& t = services_text_table();
  // key_index() searches text_keys(), so its result fits loc_val only while the table keeps the
  // same keys in the same order.
  ASSERT_EQ(t.loc_key, text_keys());
  ASSERT_EQ(t.loc_val.size(), t.loc_key.size());
  EXPECT_EQ(t.loc_val[key_index("gc_blue")], "None");
  EXPECT_EQ(t.loc_val[key_index("music")], "Musica");
  // The lookup never hands a label the word "None".
  EXPECT_EQ(text_lookup("gc_blue"), "Blue");
}

TEST_F(TextTableTest, TheCodeNoneSelectsNoneEverywhereAndTheLookupFallsBackToEnglish) {
  // These are the raw lists. The fallback to English happens in the lookup, as the next check
  // shows.
  for (const std::string& t : texts_for("None")) EXPECT_EQ(t, "None");
  EXPECT_EQ(text_in("None", "privacy_policy"), "Privacy policy");
}

TEST_F(TextTableTest, RebuildingIsStableAndAnotherLanguageReplacesEveryText) {
  global.current_mod = "de";
  tav_scr_loc_text();
  // The table is held as a copy so that the second fill has something to be compared with. A fill
  // that appended to the old texts instead of replacing them would make loc_val longer and fail
  // here.
  const TextTable first = services_text_table();
  tav_scr_loc_text();
  EXPECT_EQ(services_text_table().loc_val, first.loc_val);
  global.current_mod = "ja";
  tav_scr_change_loc();
  EXPECT_EQ(services_text_table().loc_val, texts_for("ja"));
}

TEST_F(TextTableTest, AnUnknownKeyReadsEmpty) { EXPECT_EQ(text_in("en", "no_such_key"), ""); }

TEST_F(TextTableTest, UpperCaseFollowsTheLanguage) {
  struct Case {
    const char* text;
    const char* code;
    const char* upper;
  };
  const Case cases[] = {{"Açık mavi", "tr", "AÇIK MAVİ"}, {"Lightblue", "en", "LIGHTBLUE"},
                        {"Weiß", "de", "WEISS"},          {"Зелёный", "ru", "ЗЕЛЁНЫЙ"},
                        {"Lingua", "it", "LINGUA"},       {"言語", "ja", "言語"}};
  // The language code matters for the Turkish case, where a small i becomes a dotted capital. The
  // result may also be longer than the input, as with ß turning into SS, and Japanese text passes
  // through unchanged.
  for (const Case& c : cases) EXPECT_EQ(text_upper(c.text, c.code), c.upper) << c.text;
}

}  // namespace
}  // namespace game
