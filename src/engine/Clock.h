#pragma once

#include <cmath>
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
// The longest frame a run may take, in real seconds. The window caps its frames at 0.1 s; a
// script's `dt` or a recording asking for more than this is refused, not played.
constexpr double kMaxFrameSeconds = 10.0;
// Whether `dt` is a frame length a run can take: finite, above 0, at most kMaxFrameSeconds.
inline bool isFrameLength(double dt) {
    return std::isfinite(dt) && dt > 0 && dt <= kMaxFrameSeconds;
}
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
