// The random source: half-open ranges, empty ranges and repeatable seeds.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/StdRandom.h"

namespace {

using platform::StdRandom;

std::vector<int> Draw(StdRandom& random, int count, int min, int max) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(random.Range(min, max));
  return values;
}

TEST(StdRandom, StaysInsideTheHalfOpenRangeAndReachesBothEnds) {
  StdRandom random(7);
  std::set<int> seen;
  for (int value : Draw(random, 2000, -3, 4)) {
    ASSERT_GE(value, -3);
    ASSERT_LT(value, 4);
    seen.insert(value);
  }
  EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));
}

TEST(StdRandom, AnEmptyOrReversedRangeGivesItsMinimum) {
  StdRandom random(1);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, -2), 5);
  EXPECT_EQ(random.Range(9, 10), 9);
}

TEST(StdRandom, TheWidestRangeDoesNotOverflow) {
  StdRandom random(3);
  for (int value : Draw(random, 100, INT_MIN, INT_MAX)) ASSERT_LT(value, INT_MAX);
}

TEST(StdRandom, TheSameSeedRepeatsTheSequence) {
  StdRandom a(42);
  StdRandom b(1);
  b.Seed(42);
  const auto first = Draw(a, 50, 0, 1000);
  EXPECT_EQ(first, Draw(b, 50, 0, 1000));
  a.Seed(42);
  EXPECT_EQ(first, Draw(a, 50, 0, 1000));
}

}  // namespace
