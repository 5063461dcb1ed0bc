#include <algorithm>
#include <cmath>

#include "engine/PortableMath.h"
#include "engine/World.h"
#include "fx/SkidMarks.h"
#include "fx/SoundCues.h"
#include "packages/physics/Collider.h"
#include "packages/physics/PhysicsBackend.h"
#include "packages/physics/RigidBody.h"
#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/CarDamage.h"
#include "packages/vehicle/DriveInput.h"
#include "packages/vehicle/VehicleController.h"
#include "vehicle/CarModel.h"

namespace bl {

namespace {
constexpr float kArrival = 8.0f;   // metres from a waypoint that count as reaching it
constexpr float kFullLock = 0.5f;  // radians of heading error that take full lock
constexpr float kDegrees = 57.29577951308232f;

// A ram: how long the driver is shaken, and how the hit turns the car.
constexpr float kRamSpeed = 1.0f;    // m/s of speed change that counts as a ram
constexpr float kShakenBase = 0.5f;  // seconds at the least ram
constexpr float kShakenPerSpeed = 0.08f;
constexpr float kShakenLongest = 1.6f;
constexpr float kSpinPerHit = 7.5f;     // degrees per second per metre of lever per m/s of hit
constexpr float kLongestSpin = 200.0f;  // degrees per second
constexpr float kRamSlowing = 0.6f;     // of the hit's speed, taken off the way it was going
constexpr float kShakenBrake = 0.5f;    // the shaken driver's foot off the throttle, on the brake
// Fighting back: the pursuer this close behind makes it weave and now and then brake hard.
constexpr float kHarassed = 16.0f;        // metres
constexpr float kWeave = 0.15f;           // of full lock
constexpr float kWeaveRate = 2.2f;        // radians per second
constexpr float kBrakeCheckEvery = 7.0f;  // seconds
constexpr float kBrakeCheckFor = 0.5f;
// Stopped at the end of a chase, it coasts on, braking, instead of stopping dead.
constexpr float kCoastDecel = 9.0f;   // m/s^2: braking hard
constexpr float kCoastMargin = 0.8f;  // metres short of what is ahead it stops

// A suspect car: quick off the mark and sure-footed, whatever speed its route asks for.
CarHandling suspectHandling(float cruise) {
    static const CarHandling base = CarHandling::fromStats({0.5f, 0.6f, 0.8f, 0.6f});
    CarHandling h = base;
    h.topSpeed = std::max(h.topSpeed, cruise * 1.5f);
    return h;
}

Vec3 flat(Vec3 v) {
    v.y = 0;
    const float len = portable::hypot(v.x, v.z);
    return len > 1e-6f ? v / len : Vec3(0, 0, 1);
}
}  // namespace

void AIDriver::fixedUpdate() {
    auto* body = object().getComponent<RigidBody>();
    if (!body) return;
    const float h = static_cast<float>(Time::fixedDeltaTime());
    if (body->isKinematic) {
        coast(h);
        return;
    }
    // Kept while it drives: made kinematic at the end of a chase, it coasts on from here.
    coasting = false;
    coastSpeed_ = portable::hypot(body->velocity.x, body->velocity.z);
    coastHeading_ = body->velocity;
    coastSpin_ = body->angularVelocity;
    const Vec3 position = object().position();
    const Quat rotation = object().rotation();
    const Vec3 forward = flat(rotation * Vec3(0, 0, 1));
    takeRam(*body, forward);
    const float cruise = std::max(0.0f, speed);
    CarHandling handling = suspectHandling(cruise);
    if (const auto* damage = object().getComponent<CarDamage>())
        handling.topSpeed *= damage->topSpeedFactor();
    DriveInput input;
    const auto count = static_cast<int32_t>(waypoints.size());
    const SceneObject* target = nullptr;
    if (enabled() && count > 0) {
        if (nextWaypoint < 0 || nextWaypoint >= count) nextWaypoint = loop ? 0 : count;
        if (nextWaypoint < count) target = waypoints[static_cast<std::size_t>(nextWaypoint)].get();
        if (target) {
            const Vec3 to = target->position() - position;
            if (std::sqrt(to.x * to.x + to.z * to.z) < kArrival) {
                ++nextWaypoint;
                if (nextWaypoint >= count && loop) nextWaypoint = 0;
                target = nextWaypoint < count
                             ? waypoints[static_cast<std::size_t>(nextWaypoint)].get()
                             : nullptr;
            }
        }
    }
    if (target) {
        const Vec3 to = target->position() - position;
        // Heading error, positive when the waypoint lies to the right.
        const float error = portable::atan2(to.x, to.z) - portable::atan2(forward.x, forward.z);
        const float wrapped = std::remainder(error, 6.2831853f);
        input.steer = std::clamp(wrapped / kFullLock, -1.0f, 1.0f);
        float wanted = cruise;
        bool harassed = false;
        if (const VehicleController* pursuer = VehicleController::driven()) {
            const Vec3 gap = pursuer->object().position() - position;
            const float d2 = gap.x * gap.x + gap.z * gap.z;
            if (d2 < fleeDistance * fleeDistance) wanted *= fleeSpeed;
            harassed = d2 < kHarassed * kHarassed && gap.x * forward.x + gap.z * forward.z < 0;
        }
        // Slow for a sharp turn.
        wanted *= std::max(0.35f, portable::cos(std::min(std::abs(wrapped), 1.5f)));
        const Vec3 v = body->velocity;
        const float vf = v.x * forward.x + v.z * forward.z;
        const float gap = wanted - vf;
        if (gap >= 0)
            input.throttle = std::clamp(gap * 0.5f, 0.0f, 1.0f);
        else
            input.brake = std::clamp(-gap * 0.25f, 0.0f, 1.0f);
        if (harassed) fightBack(input, vf, h);
    } else {
        input.brake = 1.0f;  // switched off or at the end of its route: stop
    }
    if (shaken_ > 0) {
        // Shaken by a ram: off the throttle, the wheel loose, the tail free to swing round.
        shaken_ = std::max(0.0f, shaken_ - h);
        input.throttle = 0;
        input.brake = std::max(input.brake, kShakenBrake);
        input.steer *= 0.3f;
        handling.grip *= 0.45f;
        handling.yawResponse = 1.5f;
    }
    CarSlip slip;
    stepCar(*body, rotation, handling, input, target != nullptr, h, &slip);
    markTyres(slip.screech(), forward);
}

void AIDriver::takeRam(RigidBody& body, const Vec3& forward) {
    const BodyImpact& hit = body.impact;
    if (!(hit.impulse > 0)) return;
    const SceneObject* other = world().resolve(hit.other);
    if (!other || other->tag() != "Player") return;
    const float speedLoss = hit.impulse / std::max(body.mass, 1.0f);
    if (speedLoss < kRamSpeed || shaken_ > kShakenBase) return;
    // The driver is thrown: whichever way the hit pushed, the car loses way.
    const float vf = body.velocity.x * forward.x + body.velocity.z * forward.z;
    if (vf > 0) body.velocity -= forward * std::min(vf, kRamSlowing * speedLoss + 1.0f);
    // And turns it about its middle: a push on the side of its tail swings the tail away and
    // the nose round, as a pursuit stop does.
    const Vec3 lever = hit.point - object().position();
    const float moment = lever.x * hit.normal.z - lever.z * hit.normal.x;
    const float spin = std::clamp(-kSpinPerHit * moment * speedLoss, -kLongestSpin, kLongestSpin);
    body.angularVelocity = std::clamp(body.angularVelocity + spin, -kLongestSpin, kLongestSpin);
    shaken_ = std::min(kShakenLongest, kShakenBase + kShakenPerSpeed * speedLoss);
    ++rams;
}

void AIDriver::fightBack(DriveInput& input, float vf, float h) {
    harassedFor_ += h;
    // A weave across the lane, so that a ram from behind meets a moving target.
    input.steer =
        std::clamp(input.steer + kWeave * portable::sin(harassedFor_ * kWeaveRate), -1.0f, 1.0f);
    // Now and then a stab of the brakes in the pursuer's face.
    const float cycle = std::fmod(harassedFor_, kBrakeCheckEvery);
    if (vf > 8.0f && cycle > kBrakeCheckEvery - kBrakeCheckFor) {
        input.throttle = 0;
        input.brake = std::max(input.brake, 0.7f);
    }
}

void AIDriver::coast(float h) {
    // Held still by the level while it is meant to drive: no coasting, now or later.
    if (enabled()) coastSpeed_ = 0;
    coasting = coastSpeed_ > 0;
    if (!coasting) return;
    World& w = world();
    const Vec3 heading = flat(coastHeading_);
    float decel = kCoastDecel;
    // Stop short of whatever stands in the way instead of pushing through it.
    float reach = 2.4f;
    if (const auto* c = object().getComponent<Collider>()) reach = std::max(0.5f, c->size.z * 0.5f);
    const float stopping = coastSpeed_ * coastSpeed_ / (2.0f * decel);
    RaycastHit ahead;
    if (Physics::raycast(object().position(), heading, stopping + reach + kCoastMargin, ahead,
                         false, &object())) {
        const float room = ahead.distance - reach - kCoastMargin;
        decel = room > 0.05f ? std::max(decel, coastSpeed_ * coastSpeed_ / (2.0f * room))
                             : coastSpeed_ / h;
    }
    const float before = coastSpeed_;
    coastSpeed_ = std::max(0.0f, coastSpeed_ - decel * h);
    const float moved = 0.5f * (before + coastSpeed_) * h;
    object().setPosition(object().position() + heading * moved);
    coastSpin_ *= std::max(0.0f, 1.0f - 3.0f * h);
    if (std::abs(coastSpin_) > 1.0f) {
        const Quat turn = angleAxis(coastSpin_ * h / kDegrees, Vec3(0, 1, 0));
        object().setRotation(glm::normalize(turn * object().rotation()));
    }
    markTyres(coastSpeed_ > 3.0f ? 0.7f : 0.0f, flat(object().rotation() * Vec3(0, 0, 1)));
    if (coastSpeed_ <= 0) {
        coasting = false;
        SoundCues::of(w).play(SoundCue::Radio, 0.8f, object().position());
    }
}

void AIDriver::markTyres(float screech, const Vec3& forward) {
    World& w = world();
    const Vec3 position = object().position();
    if (screech > 0.05f)
        SoundCues::of(w).hold(SoundLoop::Screech, screech, position, w.clock().realTime);
    tyres_.follow(SkidMarks::of(w), position, forward, screech, w.clock().gameTime);
}

}  // namespace bl
