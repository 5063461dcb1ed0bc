/*
 * Checks the text shown for a time played, including unusable input.
 */
#include "gameplay/MissionTally.h"

#include <gtest/gtest.h>

#include <limits>

namespace bl {
namespace {

TEST(MissionTally, TimePlayedReadsAsMinutesAndSeconds) {
    struct Case {
        double seconds;
        const char* shown;
    };
    // Fractions are cut, not rounded, and minutes run past 60 without an hours part: 3700 s is 61
    // x 60 + 40.
    for (const Case& c : {Case{0, "0:00"}, Case{9.99, "0:09"}, Case{60, "1:00"},
                          Case{125.4, "2:05"}, Case{3700, "61:40"}, Case{-3, "0:00"},
                          Case{std::numeric_limits<double>::quiet_NaN(), "0:00"}})
        EXPECT_EQ(MissionTally::clockText(c.seconds), c.shown) << c.seconds;
}

}  // namespace
}  // namespace bl
