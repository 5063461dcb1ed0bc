/*
 * Checks how the direction to a shooter, relative to where the officer faces, is split into
 * weights for the four screen edges. One table of facings and offsets runs through a single static
 * call, and all four weights are compared in each row, so an edge that must stay dark is tested
 * too.
 */
#include "hud/DamageVignette.h"

#include <gtest/gtest.h>

namespace bl {
namespace {

TEST(DamageVignette, TheEdgeOnTheShootersSideGlows) {
    struct Case {
        const char* what;
        Vec3 forward, toShooter;
        float left, right, ahead, behind;
    };
    // Sine and cosine of 45 degrees: the offset (10, 0, 10) lies equally ahead and to the right,
    // so both edges expect 0.7071, not 0.5.
    const float half = 0.70710678f;
    for (const Case& c : {
             Case{"ahead", {0, 0, 1}, {0, 0, 30}, 0, 0, 1, 0},
             Case{"behind", {0, 0, 1}, {0, 0, -5}, 0, 0, 0, 1},
             // Facing +z (yaw 0), the officer's right is +x.
             Case{"on the right", {0, 0, 1}, {12, 0, 0}, 0, 1, 0, 0},
             Case{"on the left", {0, 0, 1}, {-12, 0, 0}, 1, 0, 0, 0},
             Case{"facing +x, shot from +z is on the left", {1, 0, 0}, {0, 0, 8}, 1, 0, 0, 0},
             Case{"ahead and to the right", {0, 0, 1}, {10, 0, 10}, 0, half, half, 0},
             Case{"height does not count", {0, 0, 2}, {0, 40, 3}, 0, 0, 1, 0},
             Case{"from where the officer stands: every edge a little",
                  {0, 0, 1},
                  {0, 0, 0},
                  0.5f,
                  0.5f,
                  0.5f,
                  0.5f},
         }) {
        const DamageVignette::Edges e = DamageVignette::weigh(c.forward, c.toShooter);
        EXPECT_NEAR(e.left, c.left, 1e-5f) << c.what;
        EXPECT_NEAR(e.right, c.right, 1e-5f) << c.what;
        EXPECT_NEAR(e.ahead, c.ahead, 1e-5f) << c.what;
        EXPECT_NEAR(e.behind, c.behind, 1e-5f) << c.what;
    }
}

}  // namespace
}  // namespace bl
