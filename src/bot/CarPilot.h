#pragma once

#include "engine/Math.h"
#include "packages/vehicle/DriveInput.h"

namespace bl {

// The autoplay's hands on the wheel: steers for a point, holds a speed, and backs up with
// the wheel turned the other way when the car has been pushing against something without
// moving.
class CarPilot {
public:
    struct Car {
        Vec3 position;
        float yaw = 0;    // degrees, 0 along +z, > 0 to the right
        float speed = 0;  // forward, m/s
    };

    // This frame's controls towards `target` at about `wantedSpeed` m/s; `dt` is game time.
    DriveInput steer(const Car& car, const Vec3& target, float wantedSpeed, float dt);
    // A new leg of play: forgets being stuck.
    void reset();

    // Degrees from the car's heading to `target`, -180 to 180, > 0 to the right.
    static float bearing(const Car& car, const Vec3& target);

    static constexpr float kFullLockDegrees = 20.0f;  // a bearing this wide turns at full lock
    static constexpr float kStuckSeconds = 0.8f;      // pushing this long without moving
    static constexpr float kBackUpSeconds = 1.0f;

private:
    float pushing_ = 0;  // seconds of throttle with the car standing
    float backingUp_ = 0;
    float backUpSteer_ = 0;
};

}  // namespace bl
