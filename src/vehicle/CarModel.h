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
    float yawResponse = 10.0f;   // per second: how quickly the turn rate follows the steering

    static CarHandling fromStats(const std::vector<float>& stats);
};

// How the tyres fared in a step: the sideways slide left after their grip, and how hard they
// were braking (0..1, locked at speed), for the screech and the skid marks.
struct CarSlip {
    float sideways = 0;  // m/s
    float braking = 0;   // 0..1
    // How loud the tyres are: nothing while they hold, up to 1 in a full slide.
    float screech() const;
};

// One physics step of a top-down car on `body` facing `rotation`: drive (only when `drives`),
// brakes, rolling resistance, sideways grip with some drift, and steering that turns the car in
// proportion to its speed with a lock that tightens as it goes faster. The handbrake locks the
// rear wheels: the car slows and its tail steps out into a drift round a tight turn. Writes the
// body's velocity and turn rate for the step; returns the forward speed; `slip`, when given,
// says how the tyres fared.
float stepCar(RigidBody& body, const Quat& rotation, const CarHandling& handling,
              const DriveInput& input, bool drives, float seconds, CarSlip* slip = nullptr);

}  // namespace bl
