// Drift: the verdict and dead zone for a rest offset (a table), and the meter's rest: only a stick
// left still for the whole rest time is measured, a wobble within the tolerance is still, a move
// starts the rest again.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "desktop/PadDrift.h"
#include "support/CaseNames.h"

namespace {

using desktop::DriftMeter;
using desktop::DriftVerdict;

// The offset is a fraction of the stick's full travel, while both results are whole percentages.
struct JudgeCase {
  const char* name;
  float offset;
  int percent;
  DriftVerdict verdict;
  int deadZone;
};
void PrintTo(const JudgeCase& c, std::ostream* os) { *os << c.name; }

class JudgeDriftTest : public testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeDriftTest, VerdictAndDeadZoneFollowTheOffset) {
  const JudgeCase& c = GetParam();
  const desktop::DriftReading r = desktop::JudgeDrift(c.offset, {});
  EXPECT_EQ(r.offsetPercent, c.percent);
  EXPECT_EQ(r.verdict, c.verdict);
  EXPECT_EQ(r.deadZonePercent, c.deadZone);
}

// The verdict follows the raw offset, not the rounded percentage: 0.049 and 0.05 both show 5, but
// only the second is Slight. The dead zone lies 3 points above the percentage, so 10 gives 13,
// with 100 as its ceiling; a percentage of 0 needs none. NaN counts as the worst case.
INSTANTIATE_TEST_SUITE_P(Offsets, JudgeDriftTest,
                         testing::Values(JudgeCase{"Centred", 0, 0, DriftVerdict::Fine, 0},
                                         JudgeCase{"UnderHalfAPercent", 0.004f, 0, DriftVerdict::Fine, 0},
                                         JudgeCase{"JustUnderSlight", 0.049f, 5, DriftVerdict::Fine, 8},
                                         JudgeCase{"AtSlight", 0.05f, 5, DriftVerdict::Slight, 8},
                                         JudgeCase{"TenPercent", 0.1f, 10, DriftVerdict::Slight, 13},
                                         JudgeCase{"AtDrifting", 0.12f, 12, DriftVerdict::Drifting, 15},
                                         JudgeCase{"AtTheEdge", 1.0f, 100, DriftVerdict::Drifting, 100},
                                         JudgeCase{"BeyondTheEdge", 1.5f, 100, DriftVerdict::Drifting, 100},
                                         JudgeCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 100,
                                                   DriftVerdict::Drifting, 100}),
                         padshelf_test::CaseNamer());

constexpr float kFrame = 1.0f / 60;

void Hold(DriftMeter& m, float x, float y, float seconds) {
  // Time passes only through the samples, so 1.9 seconds is about 114 calls and no test waits.
  for (float t = 0; t < seconds; t += kFrame) m.Sample(x, y, kFrame);
}

TEST(DriftMeterTest, MeasuresOnlyAfterTheWholeRest) {
  DriftMeter m;
  // The offset is the distance from the centre: 0.06 and 0.08 give 0.1, hence 10 percent.
  Hold(m, 0.06f, 0.08f, 1.9f);
  EXPECT_FALSE(m.reading());
  Hold(m, 0.06f, 0.08f, 0.2f);
  ASSERT_TRUE(m.reading());
  EXPECT_EQ(m.reading()->offsetPercent, 10);
}

TEST(DriftMeterTest, AWobbleWithinTheToleranceIsStillAndAveraged) {
  DriftMeter m;
  // The samples alternate between 0.09 and 0.11 for three seconds. A single one would read 9 or
  // 11; only their average gives 10.
  for (int i = 0; i < 180; ++i) m.Sample(i % 2 ? 0.11f : 0.09f, 0, kFrame);
  ASSERT_TRUE(m.reading());
  EXPECT_EQ(m.reading()->offsetPercent, 10);
}

TEST(DriftMeterTest, AMoveStartsTheRestAgainAndKeepsTheLastReading) {
  DriftMeter m;
  Hold(m, 0.2f, 0, 2.1f);
  ASSERT_TRUE(m.reading());
  Hold(m, 0, 0, 1.5f);  // moved back to the centre: not yet a rest
  // The old 20 percent stays until a new rest is complete: 1.5 seconds are too short, and the next
  // 0.6 bring it to 2.1.
  EXPECT_EQ(m.reading()->offsetPercent, 20);
  Hold(m, 0, 0, 0.6f);
  EXPECT_EQ(m.reading()->offsetPercent, 0);
}

}  // namespace
