#pragma once

#include <vector>

#include "engine/Math.h"
#include "packages/physics/RigidBody.h"
#include "packages/vehicle/DriveInput.h"

namespace bl {

class RigidBody;

// A car's handling in physical units, made from the garage's four ratings (0 to 1: speed,
// acceleration, handling, braking), so that a fuller bar is a faster, quicker, grippier or
// harder-braking car.
struct CarHandling {
    float topSpeed = 0;          // m/s forwards
    float reverseSpeed = 0;      // m/s backwards
    float acceleration = 0;      // m/s^2 at full throttle
    float brakeDecel = 0;        // m/s^2 at full brake
    float grip = 0;              // m/s^2 of sideways pull the tyres give before they slide
    float maxLock = 0;           // radians of front-wheel lock at walking pace
    float wheelbase = 2.7f;      // metres
    float rolling = 0.4f;        // m/s^2 of rolling resistance
    float engineBraking = 1.0f;  // m/s^2 more with the engine on and the throttle off

    static CarHandling fromStats(const std::vector<float>& stats);
};

// One physics step of a top-down car on `body` facing `rotation`: drive (only when `drives`),
// brakes, rolling resistance, sideways grip with some drift, and steering that turns the car in
// proportion to its speed with a lock that tightens as it goes faster. Writes the body's
// velocity and turn rate for the step; returns the forward speed.
float stepCar(RigidBody& body, const Quat& rotation, const CarHandling& handling,
              const DriveInput& input, bool drives, float seconds);

}  // namespace bl
