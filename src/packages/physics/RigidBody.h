#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Registry.h"

namespace bl {

// The hardest push a body took from its contacts in the last physics step: what the physics
// package saw, for whoever wants to answer it (dents, sparks, a crash sound).
struct BodyImpact {
    float impulse = 0;     // newton seconds; 0 when it touched nothing
    Vec3 point{0, 0, 0};   // where, on the ground plane
    Vec3 normal{0, 0, 0};  // the way the push went on this body
    ObjectId other;        // what it touched (empty for the edge of nothing)
};

// A rigid body in the ground plane (x, z), in metres. Dynamic unless kinematic; its object's
// position and heading follow the body after each physics step, and a position, heading,
// velocity or flag that game code writes takes effect at the next step.
class RigidBody : public Component {
public:
    static void registerClass(Registry& registry);
    void awake() override;
    void onDestroy() override;

    // A force in newtons (world axes; y is ignored), applied through the next physics step.
    void addForce(const Vec3& force);
    // A torque in newton-metres about the vertical; positive turns right, as a positive yaw.
    void addTorque(float torque);

    bool isKinematic = false;  // moved only by game code; pushes, is never pushed
    float drag = 0.0f;         // linear damping, per second
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    float mass = 1.0f;          // kilograms
    Vec3 velocity{0, 0, 0};     // metres per second, world axes
    float angularVelocity = 0;  // degrees per second about the vertical, positive turns right

    // The physics package's view of this body: forces waiting for the next step, and its slot.
    Vec3 pendingForce{0, 0, 0};
    float pendingTorque = 0;
    int32_t physicsSlot = -1;
    // Written by the physics package after each step (read only).
    BodyImpact impact;
};

}  // namespace bl
