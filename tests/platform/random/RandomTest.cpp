/*
 * Checks a seeded generator's integer and float draws for their bounds, their degenerate ranges
 * and their repeatability.
 */
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace cg::test {
namespace {

using platform::Random;

TEST(Random, IntegerDrawsExcludeTheMaximumAndReachEveryOtherValue) {
  Random random(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = random.range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // The set drops repeats, so five entries mean that -2, -1, 0, 1 and 2 all came up.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(random.range(4, 4), 4);
  // Reversed ends give the first argument back, as an empty range does.
  EXPECT_EQ(random.range(5, 1), 5);
}

TEST(Random, FloatDrawsStayWithinBothEnds) {
  Random random(9);
  for (int i = 0; i < 5000; ++i) {
    const float v = random.range(1.5f, 2.5f);
    ASSERT_GE(v, 1.5f);
    ASSERT_LE(v, 2.5f);
    const float u = random.value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  EXPECT_EQ(random.range(3.0f, 3.0f), 3.0f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  Random a(123), b(123), c(124);
  bool differs = false;
  for (int i = 0; i < 50; ++i) {
    const int x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    differs |= x != c.range(0, 1000);
  }
  // One difference in 50 draws is enough: neighbouring seeds may agree now and then.
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace cg::test
