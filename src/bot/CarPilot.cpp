#include "bot/CarPilot.h"
#include "engine/PortableMath.h"
#include "packages/vehicle/DriveInput.h"

#include <algorithm>
#include <cmath>

namespace bl {

float CarPilot::bearing(const Car& car, const Vec3& target) {
    const float want = portable::atan2(target.x - car.position.x, target.z - car.position.z) *
                       180.0f / 3.14159265f;
    return std::remainder(want - car.yaw, 360.0f);
}

void CarPilot::reset() {
    pushing_ = backingUp_ = 0;
}

DriveInput CarPilot::steer(const Car& car, const Vec3& target, float wantedSpeed, float dt) {
    const float off = bearing(car, target);
    if (backingUp_ > 0) {
        backingUp_ -= dt;
        return {-1.0f, backUpSteer_, 0.0f};
    }
    DriveInput out;
    out.steer = std::clamp(off / kFullLockDegrees, -1.0f, 1.0f);
    // A target behind is reached sooner by turning hard at a walking pace than at speed.
    float wanted = wantedSpeed;
    if (std::fabs(off) > 90.0f)
        wanted = std::min(wanted, 7.0f);
    else if (std::fabs(off) > 45.0f)
        wanted = std::min(wanted, 12.0f);
    if (car.speed < wanted) {
        out.throttle = 1.0f;
    } else if (car.speed > wanted + 2.0f) {
        out.brake = 1.0f;
    }
    if (out.throttle > 0 && std::fabs(car.speed) < 0.5f) {
        pushing_ += dt;
        if (pushing_ > kStuckSeconds) {
            // Back away turned the other way, so the next try starts from a new angle.
            pushing_ = 0;
            backingUp_ = kBackUpSeconds;
            backUpSteer_ = out.steer >= 0 ? -1.0f : 1.0f;
        }
    } else {
        pushing_ = 0;
    }
    return out;
}

}  // namespace bl
