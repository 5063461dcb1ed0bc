// The device's left-right lean for the screen as it is held, from the browser's orientation
// angles: the sign follows the screen's right side whichever way the phone was turned.
#include "engine/DeviceTilt.h"

#include <cmath>

#include <gtest/gtest.h>

namespace bl {
namespace {

TEST(DeviceTiltTest, TheScreensRightSideLowerIsAPositiveLean) {
    struct Case {
        const char* what;
        double beta, gamma;
        int angle;
        float lean;
    };
    const Case cases[] = {
        // Turned to the left (its top at the left): lifting the top lowers the right side.
        {"left, flat", 0, 0, 90, 0},
        {"left, right side down", 20, 0, 90, 20},
        {"left, left side down", -20, 0, 90, -20},
        {"left, tipped back to the face", 20, -60, 90, 20},
        {"left, past upright", 120, 0, 90, 60},
        // Turned to the right (its top at the right): the other way round.
        {"right, right side down", -20, 0, 270, 20},
        {"right, left side down", 20, 0, 270, -20},
        {"right, as -90", 20, 0, -90, -20},
        {"right, tipped back to the face", -20, 50, 270, 20},
        // Upright and upside down: the lean about the long axis.
        {"upright", 0, 15, 0, 15},
        {"upright, leaning back", 60, 30, 0, 14.4775f},
        {"upside down", 0, 15, 180, -15},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DeviceTilt::leftRight(c.beta, c.gamma, c.angle), c.lean, 1e-3f) << c.what;
}

TEST(DeviceTiltTest, NoAnglesIsNoLean) {
    EXPECT_EQ(DeviceTilt::leftRight(NAN, 10, 90), 0.0f);
    EXPECT_EQ(DeviceTilt::leftRight(10, INFINITY, 0), 0.0f);
}

}  // namespace
}  // namespace bl
