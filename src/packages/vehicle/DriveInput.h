#pragma once

namespace bl {

// What a driver asks of a car: THROTTLE -1 (reverse) to 1, STEER -1 (left) to 1 (right), BRAKE
// 0 to 1, HANDBRAKE 0 to 1 (the rear wheels locked: the tail steps out round a tight turn).
struct DriveInput {
    float throttle = 0;
    float steer = 0;
    float brake = 0;
    float handbrake = 0;
};

}  // namespace bl
