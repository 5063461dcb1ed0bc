#include "engine/Math.h"

#include <gtest/gtest.h>

namespace bl {
namespace {

TEST(MathTest, EulerRoundTripsInZeroTo360) {
    const Vec3 cases[] = {{0, 0, 0},    {10, 20, 30},  {350, 0, 0},  {0, 270, 0},
                          {45, 180, 5}, {-30, -90, 0}, {80, 10, 350}};
    for (const Vec3& e : cases) {
        const Vec3 back = eulerFromQuat(quatFromEuler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(back[i], wrapDegrees(e[i]), 1e-3) << e.x << " " << e.y << " " << e.z;
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
}

TEST(MathTest, YawTurnsAboutUpAfterPitch) {
    // Pitch down 90 then yaw 90: forward ends up pointing straight down either way; a yaw of
    // 90 alone turns forward (z) to +x.
    const Vec3 fwd = quatFromEuler({0, 90, 0}) * Vec3(0, 0, 1);
    EXPECT_NEAR(fwd.x, 1, 1e-5);
    EXPECT_NEAR(fwd.z, 0, 1e-5);
    const Vec3 pitched = quatFromEuler({30, 90, 0}) * Vec3(0, 0, 1);
    EXPECT_NEAR(pitched.y, -0.5, 1e-5);  // pitch tips forward down by 30 degrees
    EXPECT_NEAR(pitched.x, std::sqrt(3.0f) / 2, 1e-5);
}

TEST(MathTest, WrapDegrees) {
    EXPECT_FLOAT_EQ(wrapDegrees(-10), 350);
    EXPECT_FLOAT_EQ(wrapDegrees(720), 0);
    EXPECT_FLOAT_EQ(wrapDegrees(-1e-9f), 0);
}

}  // namespace
}  // namespace bl
