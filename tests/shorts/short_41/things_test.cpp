// What each colour's sky hides: the table's shape and the animation names built from it.
#include <gtest/gtest.h>

#include <string>

#include "curriculum/colour_table.h"
#include "shorts/short_41/things.h"

namespace game::test {
namespace {

// Run for each row of kLearningColours, with the colour's name traced so a failure in this shared
// loop says which row broke.
TEST(Short41Things, EveryColourHidesThreeSeparateThingsInsideTheScene) {
  for (const LearningColour& c : kLearningColours) {
    SCOPED_TRACE(std::string(c.name));
    const Short41Things* things = short_41_things(c.name);
    ASSERT_NE(things, nullptr);
    for (int a = 0; a < 3; ++a) {
      const Short41Thing& t = (*things)[a];
      EXPECT_FALSE(t.word.empty());
      EXPECT_FALSE(t.base.empty());
      EXPECT_LT(t.left, t.right);
      EXPECT_LT(t.top, t.bottom);
      // Starting b at a + 1 checks each pair once. Boxes are apart only when one ends strictly
      // before the other begins, so t.right equal to u.left counts as an overlap.
      for (int b = a + 1; b < 3; ++b) {
        const Short41Thing& u = (*things)[b];
        const bool apart = t.right < u.left || u.right < t.left || t.bottom < u.top ||
                           u.bottom < t.top;
        EXPECT_TRUE(apart) << t.word << " overlaps " << u.word;
      }
    }
  }
  EXPECT_EQ(short_41_things("light blue"), nullptr) << "names are the voice-line names";
  EXPECT_EQ(short_41_things(""), nullptr);
}

TEST(Short41Things, IdleNamesDropTheUnderscoreForFourColours) {
  struct Case {
    const char* colour;
    int thing;
    int phase;
    const char* idle;
  };
  // Shark in light_blue keeps the underscore before the phase, while tomato in red gives
  // "idle_tomato1". The octopus literal is split after \xBE because a following c is a hex digit
  // and would be read into the escape.
  const Case cases[] = {
      {"blue", 0, 1, "idle_hairbrush_1"},  {"light_blue", 2, 2, "idle_shark_2"},
      {"red", 0, 1, "idle_tomato1"},       {"orange", 0, 2, "idle_ball2"},
      {"pink", 0, 1, "idle_ball1"},        {"grey", 2, 2, "idle_yakor_2"},
      {"purple", 1, 2, "idle_eggplant2"},
      // The octopus's base begins with a Cyrillic o; its word does not.
      {"purple", 0, 1, "idle_\xD0\xBE" "ctopus1"},
  };
  for (const Case& c : cases) {
    const Short41Thing& t = (*short_41_things(c.colour))[c.thing];
    EXPECT_EQ(short_41_idle(c.colour, t.base, c.phase), c.idle) << c.colour;
  }
  EXPECT_EQ((*short_41_things("purple"))[0].word, "octopus");
}

}  // namespace
}  // namespace game::test
