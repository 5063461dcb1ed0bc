#include "vehicle/CarModel.h"
#include "engine/PortableMath.h"

#include <algorithm>
#include <cmath>

#include "packages/physics/RigidBody.h"
#include "packages/vehicle/DriveInput.h"

namespace bl {

namespace {
constexpr float kDegrees = 57.29577951308232f;
// The lock halves at this speed: fast cars steer with small movements.
constexpr float kTighteningSpeed = 15.0f;
// With the handbrake on: the rear's share of the grip, and how much more turn the car takes.
constexpr float kHandbrakeGrip = 0.35f;
constexpr float kHandbrakeTurn = 1.8f;
constexpr float kHandbrakeDecel = 4.0f;  // m/s^2 of the locked rear wheels

float rating(const std::vector<float>& stats, std::size_t i) {
    const float r = i < stats.size() ? stats[i] : 0.5f;
    return std::isfinite(r) ? std::clamp(r, 0.0f, 1.0f) : 0.5f;
}

// `value` moved towards 0 by at most `amount`, never past it.
float towardsZero(float value, float amount) {
    return value > 0 ? std::max(0.0f, value - amount) : std::min(0.0f, value + amount);
}
}  // namespace

CarHandling CarHandling::fromStats(const std::vector<float>& stats) {
    CarHandling h;
    h.topSpeed = 20.0f + 24.0f * rating(stats, 0);
    h.reverseSpeed = 0.3f * h.topSpeed;
    h.acceleration = 3.0f + 9.0f * rating(stats, 1);
    h.grip = 8.0f + 10.0f * rating(stats, 2);
    h.maxLock = (28.0f + 14.0f * rating(stats, 2)) / kDegrees;
    h.brakeDecel = 6.0f + 10.0f * rating(stats, 3);
    return h;
}

float CarSlip::screech() const {
    return std::clamp(std::max((sideways - 1.5f) / 6.0f, braking), 0.0f, 1.0f);
}

float stepCar(RigidBody& body, const Quat& rotation, const CarHandling& car,
              const DriveInput& input, bool drives, float h, CarSlip* slip) {
    Vec3 forward = rotation * Vec3(0, 0, 1);
    forward.y = 0;
    const float len = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    if (len < 1e-6f) return 0;
    forward /= len;
    const Vec3 right(forward.z, 0, -forward.x);
    float vf = body.velocity.x * forward.x + body.velocity.z * forward.z;
    float vr = body.velocity.x * right.x + body.velocity.z * right.z;

    const float throttle = drives ? std::clamp(input.throttle, -1.0f, 1.0f) : 0.0f;
    float brake = std::clamp(input.brake, 0.0f, 1.0f);
    bool driving = false;
    if (throttle > 0) {
        if (vf < -0.5f) {
            brake = std::max(brake, throttle);  // forward throttle while rolling back brakes first
        } else if (vf < car.topSpeed) {
            vf = std::min(car.topSpeed, vf + car.acceleration * throttle * h);
            driving = true;
        }
    } else if (throttle < 0) {
        if (vf > 0.5f) {
            brake = std::max(brake, -throttle);  // the reverse pedal brakes a car going forward
        } else if (vf > -car.reverseSpeed) {
            vf = std::max(-car.reverseSpeed, vf + 0.5f * car.acceleration * throttle * h);
            driving = true;
        }
    }
    if (!driving) vf = towardsZero(vf, (car.rolling + (drives ? car.engineBraking : 0.0f)) * h);
    if (brake > 0) vf = towardsZero(vf, car.brakeDecel * brake * h);
    const float handbrake = std::clamp(input.handbrake, 0.0f, 1.0f);
    if (handbrake > 0) vf = towardsZero(vf, kHandbrakeDecel * handbrake * h);
    // The tyres pull the sideways slide back, up to their grip: past it, the car drifts. With
    // the rear wheels locked they hold far less.
    const float grip = car.grip * (1.0f - (1.0f - kHandbrakeGrip) * handbrake);
    vr = towardsZero(vr, grip * h);

    // A bicycle model: turn rate = speed / wheelbase x tan(lock), the lock smaller at speed,
    // and never more than the tyres' grip can hold for long (a little more makes it drift).
    const float steer = std::clamp(input.steer, -1.0f, 1.0f);
    const float speed = std::abs(vf);
    const float lock = car.maxLock / (1.0f + speed / kTighteningSpeed);
    const float turn = 1.0f + (kHandbrakeTurn - 1.0f) * handbrake;
    float yawRate = vf / car.wheelbase * portable::tan(lock) * steer * turn;
    const float gripRate = 1.3f * car.grip * turn / std::max(speed, 1.0f);
    yawRate = std::clamp(yawRate, -gripRate, gripRate);
    const float current = body.angularVelocity / kDegrees;
    const float turned = current + (yawRate - current) * std::min(1.0f, car.yawResponse * h);
    if (slip) {
        slip->sideways = std::abs(vr);
        // Brakes that bite hard at speed, or locked rear wheels, squeal.
        const float bite = std::max(brake * (car.brakeDecel > 9.0f ? 1.0f : 0.6f), handbrake);
        slip->braking = speed > 6.0f ? std::clamp((bite - 0.5f) * 2.0f, 0.0f, 1.0f) : 0.0f;
    }

    const Vec3 v = forward * vf + right * vr;
    body.velocity = Vec3(v.x, 0, v.z);
    body.angularVelocity = turned * kDegrees;
    return vf;
}

}  // namespace bl
