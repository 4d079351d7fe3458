/*
 * Checks the seeded generator's ranges, shuffle and choice, then the tolerant comparison of
 * doubles that rounding has pushed slightly apart.
 */
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "platform/runtime/random.h"
#include "platform/runtime/real.h"

namespace {
using tc::Random;

TEST(RandomGenerator, SameSeedSameSequenceAndRangesIncludeBothEnds) {
  Random a(42), b(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(a.int_range(0, 1000), b.int_range(0, 1000));
  std::set<int64_t> seen;
  // With 2000 draws over four values, missing one by chance is practically impossible.
  for (int i = 0; i < 2000; ++i) seen.insert(a.int_range(3, 6));
  EXPECT_EQ(seen, (std::set<int64_t>{3, 4, 5, 6}));
  EXPECT_EQ(a.int_range(9, 9), 9);
  int64_t v = a.int_range(6, 3);  // reversed bounds are taken as the same range
  EXPECT_TRUE(v >= 3 && v <= 6);
  for (int i = 0; i < 1000; ++i) {
    double r = a.real(2.5);
    EXPECT_TRUE(r >= 0 && r < 2.5);
  }
  EXPECT_EQ(a.real(0), 0.0);
}

TEST(RandomGenerator, ShuffleKeepsElementsAndChoicePicksMembers) {
  Random r(7);
  std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
  auto orig = v;
  r.shuffle(v);
  // A shuffle may return the original order, once in 40320 for eight elements; the fixed seed
  // makes the outcome repeatable.
  EXPECT_NE(v, orig);
  std::sort(v.begin(), v.end());
  EXPECT_EQ(v, orig);
  for (int i = 0; i < 20; ++i) EXPECT_NE(std::find(orig.begin(), orig.end(), r.choice(orig)), orig.end());
  EXPECT_THROW(r.choice(std::vector<int>{}), std::out_of_range);
}

TEST(RealTolerance, SumsOfTenthsCompareEqual) {
  double s = 0;
  for (int i = 0; i < 3; ++i) s += 0.1;
  // In binary doubles the sum comes out just above 0.3, so exact comparison fails.
  EXPECT_NE(s, 0.3);
  EXPECT_TRUE(tc::approx_eq(s, 0.3));
  EXPECT_FALSE(tc::approx_lt(s, 0.3));
  EXPECT_TRUE(tc::approx_ge(s, 0.3));
}

}  // namespace
