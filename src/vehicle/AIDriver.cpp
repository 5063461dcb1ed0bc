#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "packages/physics/RigidBody.h"
#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/DriveInput.h"
#include "packages/vehicle/VehicleController.h"
#include "vehicle/CarModel.h"

namespace bl {

namespace {
constexpr float kArrival = 8.0f;   // metres from a waypoint that count as reaching it
constexpr float kFullLock = 0.5f;  // radians of heading error that take full lock

// A suspect car: quick off the mark and sure-footed, whatever speed its route asks for.
CarHandling suspectHandling(float cruise) {
    static const CarHandling base = CarHandling::fromStats({0.5f, 0.6f, 0.8f, 0.6f});
    CarHandling h = base;
    h.topSpeed = std::max(h.topSpeed, cruise * 1.5f);
    return h;
}
}  // namespace

void AIDriver::fixedUpdate() {
    auto* body = object().getComponent<RigidBody>();
    if (!body || body->isKinematic) return;
    const float h = static_cast<float>(Time::fixedDeltaTime());
    const Vec3 position = object().position();
    const Quat rotation = object().rotation();
    const float cruise = std::max(0.0f, speed);
    const CarHandling handling = suspectHandling(cruise);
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
        const Vec3 forward = rotation * Vec3(0, 0, 1);
        // Heading error, positive when the waypoint lies to the right.
        const float error = std::atan2(to.x, to.z) - std::atan2(forward.x, forward.z);
        const float wrapped = std::remainder(error, 6.2831853f);
        input.steer = std::clamp(wrapped / kFullLock, -1.0f, 1.0f);
        float wanted = cruise;
        if (const VehicleController* pursuer = VehicleController::driven()) {
            const Vec3 gap = pursuer->object().position() - position;
            if (gap.x * gap.x + gap.z * gap.z < fleeDistance * fleeDistance) wanted *= fleeSpeed;
        }
        // Slow for a sharp turn.
        wanted *= std::max(0.35f, std::cos(std::min(std::abs(wrapped), 1.5f)));
        const Vec3 v = body->velocity;
        const float vf = v.x * forward.x + v.z * forward.z;
        const float gap = wanted - vf;
        if (gap >= 0)
            input.throttle = std::clamp(gap * 0.5f, 0.0f, 1.0f);
        else
            input.brake = std::clamp(-gap * 0.25f, 0.0f, 1.0f);
    } else {
        input.brake = 1.0f;  // switched off or at the end of its route: stop
    }
    stepCar(*body, rotation, handling, input, target != nullptr, h);
}

}  // namespace bl
