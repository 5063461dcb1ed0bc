#pragma once

#include <cstdint>

namespace bl {

// The two clocks of a run, sampled once per frame so that everything in a frame sees the same
// time. Headless runs drive it with a virtual dt: nothing sleeps.
struct Clock {
    double gameTime = 0;   // seconds of game time since boot
    double realTime = 0;   // seconds of real time since boot
    double timeScale = 1;  // 1 normal, 0 frozen, 50 fast-forward
    double deltaTime = 0;  // this frame's game time: real dt x time scale
    double realDelta = 0;  // this frame's real dt
    uint64_t frame = 0;    // frames since boot
};

// The current world's clock, for game code.
namespace Time {
// The length of one physics step, in game time.
constexpr double fixedDeltaTime() {
    return 0.02;
}
double time();
double realtimeSinceStartup();
double deltaTime();
double timeScale();
void setTimeScale(double scale);
}  // namespace Time

}  // namespace bl
