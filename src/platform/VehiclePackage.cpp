/*
 * Moves cars by one frame's share of game time. VehicleController works out a forward speed from
 * its controls, then turns the object and shifts it along its own forward axis; AIDriver heads
 * straight from waypoint to waypoint. Both stand still while no game time passes or the object's
 * body is kinematic. The mobile control mode is a single value for the whole process.
 */
#include "platform/VehiclePackage.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/Clock.h"
#include "platform/Physics.h"

namespace bl {

namespace {
// The package's own default, until a scene applies the player's choice.
MobileControlMode g_mode = MobileControlMode::TouchScreen;

bool heldByBody(const SceneObject& object) {
    const auto* body = object.getComponent<RigidBody>();
    return body && body->isKinematic;
}
}  // namespace

void VehicleController::update() {
    const float dt = static_cast<float>(Time::deltaTime());
    if (dt <= 0.0f || heldByBody(object())) return;
    const auto* body = object().getComponent<RigidBody>();
    // Throttle below 0 counts as 0, so it never reverses the car.
    if (engineRunning) speed += (std::clamp(throttle, 0.0f, 1.0f) * acceleration) * dt;
    // Full brake takes off twice what full throttle adds: with an acceleration of 5 and a dt of
    // 0.02, 0.2 against 0.1.
    speed -= std::clamp(brake, 0.0f, 1.0f) * acceleration * 2.0f * dt;
    // The cap at 1 keeps a long frame from taking more than the whole speed and turning its sign.
    if (body) speed -= speed * std::min(1.0f, body->drag * dt);
    speed = std::clamp(speed, 0.0f, maxSpeed);
    if (speed <= 0.0f) return;
    const float lock = std::clamp(steer, -1.0f, 1.0f);
    if (lock != 0.0f && maxSpeed > 0.0f) {
        Vec3 euler = object().eulerAngles();
        // Turning grows with speed: at half of maxSpeed, full lock turns at half of turnRate.
        euler.y += lock * turnRate * (speed / maxSpeed) * dt;
        object().setEulerAngles(euler);
    }
    // Read after the turn, so the car already moves along its new heading this frame.
    const Vec3 forward = object().rotation() * Vec3(0, 0, 1);
    object().setPosition(object().position() + forward * (speed * dt));
}

void AIDriver::update() {
    const float dt = static_cast<float>(Time::deltaTime());
    if (dt <= 0.0f || waypoints.empty() || heldByBody(object())) return;
    const auto count = static_cast<int32_t>(waypoints.size());
    if (nextWaypoint < 0 || nextWaypoint >= count) nextWaypoint = 0;
    const SceneObject* target = waypoints[static_cast<std::size_t>(nextWaypoint)].get();
    // A waypoint whose object is gone is not skipped; the car waits where it is.
    if (!target) return;
    const Vec3 to = target->position() - object().position();
    const float distance = glm::length(to);
    const float step = speed * dt;
    // Snapping within one step prevents overshooting, and the floor of 1 also keeps a distance of
    // 0 from the division below. At speed 15 and a dt of 0.02 the step is 0.3, so 1 applies.
    if (distance <= std::max(step, 1.0f)) {
        object().setPosition(target->position());
        if (nextWaypoint + 1 < count)
            ++nextWaypoint;
        else if (loop)
            nextWaypoint = 0;
        return;
    }
    object().setPosition(object().position() + to * (step / distance));
}

MobileControlMode mobileControlMode() {
    return g_mode;
}

void setMobileControlMode(MobileControlMode mode) {
    g_mode = mode;
}

std::string_view mobileControlModeName(MobileControlMode mode) {
    switch (mode) {
        case MobileControlMode::SteeringWheel:
            return "SteeringWheel";
        case MobileControlMode::TouchScreen:
            return "TouchScreen";
        case MobileControlMode::Tilt:
            return "Tilt";
        case MobileControlMode::Joystick:
            return "Joystick";
    }
    return "TouchScreen";
}

void resetMobileControlMode() {
    g_mode = MobileControlMode::TouchScreen;
}

}  // namespace bl
