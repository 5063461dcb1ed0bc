#include <algorithm>
#include <cmath>

#include "engine/PortableMath.h"
#include "packages/vehicle/TiltSteering.h"

namespace bl {

float TiltSteering::target(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    const float beyond = std::abs(degrees) - kDeadZone;
    if (beyond <= 0) return 0.0f;
    // From the dead zone's edge, so that the steer starts at 0 rather than with a jump.
    const float steer = std::min(1.0f, beyond / (kFullLock - kDeadZone));
    return degrees < 0 ? -steer : steer;
}

float TiltSteering::follow(float degrees, float dt) {
    const float share = 1.0f - portable::exp(-std::max(0.0f, dt) / kSmoothing);
    steer_ += (target(degrees) - steer_) * share;
    return steer_;
}

}  // namespace bl
