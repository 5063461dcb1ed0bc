#pragma once

namespace bl {

// Steering from the device's lean (Input::tilt) in the Tilt control mode: none within a small
// dead zone, full lock at kFullLock degrees, and smoothed, so that a shaking hand does not
// shake the car.
class TiltSteering {
public:
    static constexpr float kDeadZone = 3.0f;   // degrees either side of level
    static constexpr float kFullLock = 30.0f;  // degrees
    static constexpr float kSmoothing = 0.1f;  // seconds to go about two thirds of a change

    // The steer, -1 (left) to 1 (right), that a steady lean of `degrees` comes to.
    static float target(float degrees);
    // Follows a lean of `degrees` for `dt` seconds; returns the steer.
    float follow(float degrees, float dt);
    float steer() const { return steer_; }

private:
    float steer_ = 0;
};

}  // namespace bl
