#include "frontend/ViewScalePolicy.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bl {
namespace {

// A device whose frame costs a fixed part plus a part for every 3D pixel, never quicker than
// the display's 60 Hz: what the policy sees frame by frame.
struct Device {
    double fixedSeconds;
    double secondsPerMegapixel;
    double frameTime(float scale, int width, int height) const {
        const double megapixels = scale * scale * width * height / 1e6;
        return std::max(1.0 / 60, fixedSeconds + secondsPerMegapixel * megapixels);
    }
};

float run(ViewScalePolicy& policy, const Device& device, int frames, int width, int height) {
    float scale = policy.scale();
    for (int i = 0; i < frames; ++i)
        scale = policy.frame(device.frameTime(scale, width, height), width, height);
    return scale;
}

// A phone's canvas (844 x 390 at ratio 3) and a large desktop window on devices of three speeds.
TEST(ViewScalePolicyTest, SettlesWhereTheGoalHoldsAboveTheFloor) {
    const struct {
        const char* name;
        Device device;
        int width, height;
        float low, high;  // where the scale settles
    } cases[] = {
        {"quick device: full scale", {0.004, 0.002}, 2532, 1170, 1.0f, 1.0f},
        {"phone's pixels cost most: lowered to hold 55 fps",
         {0.006, 0.012},
         2532,
         1170,
         0.5f,
         0.85f},
        {"too slow for the goal: the readable floor", {0.030, 0.050}, 2532, 1170, 0.34f, 0.35f},
        {"large desktop window", {0.004, 0.004}, 3840, 2160, 0.55f, 0.95f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewScalePolicy policy;
        const float scale = run(policy, c.device, 3000, c.width, c.height);
        EXPECT_GE(scale, c.low);
        EXPECT_LE(scale, c.high);
        EXPECT_GE(scale, policy.floorFor(c.height));
        const double fps = 1 / c.device.frameTime(scale, c.width, c.height);
        if (scale > policy.floorFor(c.height) + 0.01f) {
            EXPECT_GE(fps, 50) << scale;
        }
    }
}

// The first reading takes most of the way at once; after that each step is small.
TEST(ViewScalePolicyTest, StartsFromTheMeasuredSpeedThenMovesSlowly) {
    const Device slow{0.006, 0.012};
    ViewScalePolicy policy;
    ViewScalePolicy::Options options;
    const int firstReading = options.warmUpFrames + options.windowFrames;
    const float first = run(policy, slow, firstReading, 2532, 1170);
    EXPECT_LT(first, 0.8f);
    float last = first;
    for (int i = 0; i < 100; ++i) {
        const float now = run(policy, slow, options.windowFrames, 2532, 1170);
        EXPECT_GE(now, last * 0.9f - 1e-6f);
        EXPECT_LE(now, last * 1.05f + 1e-6f);
        last = now;
    }
}

// Frames of a hidden tab (seconds long) say nothing of the drawing: they move nothing.
TEST(ViewScalePolicyTest, LongFramesAndResizesKeepTheCost) {
    ViewScalePolicy policy;
    for (int i = 0; i < 500; ++i) EXPECT_EQ(policy.frame(10.0, 2532, 1170), 1.0f);
    // Settled on the phone's canvas, then the canvas grows four times: half the scale.
    const Device slow{0.006, 0.012};
    const float settled = run(policy, slow, 2000, 2532, 1170);
    const float wider = policy.frame(1.0 / 60, 2532 * 2, 1170 * 2);
    EXPECT_NEAR(wider, std::max(settled / 2, policy.floorFor(1170 * 2)), 1e-4f);
}

// A device that draws a phone's canvas at a few frames a second is helped within seconds, not
// after fifty of its slow frames; a quick one is read after its window of frames.
TEST(ViewScalePolicyTest, ASlowDeviceIsReadWithinSeconds) {
    const struct {
        const char* name;
        Device device;
        double withinSeconds;
    } cases[] = {
        {"a frame a second", {0.300, 0.250}, 10.0},
        {"2 frames a second", {0.100, 0.130}, 6.0},
        {"7 frames a second", {0.010, 0.045}, 3.0},
        {"25 frames a second", {0.010, 0.010}, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewScalePolicy policy;
        double elapsed = 0;
        float scale = 1;
        while (scale == 1.0f && elapsed < 20) {
            const double frame = c.device.frameTime(scale, 2532, 1170);
            elapsed += frame;
            scale = policy.frame(frame, 2532, 1170);
        }
        EXPECT_LT(scale, 1.0f);
        EXPECT_LT(elapsed, c.withinSeconds);
    }
}

}  // namespace
}  // namespace bl
