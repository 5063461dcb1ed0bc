#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Registry.h"

namespace bl {

class PhysicsBackend;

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
};

enum class ColliderShape { Box, Circle };

// A collider: a box (`size`, x by z on the ground) or a circle (`radius`). On an object with a
// RigidBody it moves with the body; on one without, it is part of the static world (a building,
// a wall). A trigger reports entries instead of colliding. A disabled collider takes no part.
class Collider : public Component {
public:
    static void registerClass(Registry& registry);
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    bool isTrigger = false;
    ColliderShape shape = ColliderShape::Box;
    Vec3 size{1, 1, 1};
    float radius = 0.5f;
    // Set by code that makes the collider (a city block's building) when its object never moves
    // nor changes shape once awake: the physics then stops looking for such changes and only
    // hears of it being switched on or off. Not a scene field.
    bool fixedInPlace = false;

    int32_t physicsSlot = -1;  // the physics package's slot
};

// What a ray met.
struct RaycastHit {
    SceneObject* object = nullptr;
    Vec3 point{0, 0, 0};   // on the ground plane, at the ray's height
    Vec3 normal{0, 0, 0};  // of the surface it met, on the ground plane
    float distance = 0;    // along the ray's ground direction, metres
};

namespace Physics {
// The nearest collider that the ray from `origin` along `direction` (on the ground plane) meets
// within `maxDistance` metres; triggers only with `hitTriggers`; `ignore`'s colliders never.
// False when it meets nothing or no physics runs.
bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
             bool hitTriggers = false, const SceneObject* ignore = nullptr);
}  // namespace Physics

// What runs the bodies: the physics package installs one for a run of the game. Without one
// (unit tests of game code), bodies and colliders are plain data.
class PhysicsBackend {
public:
    virtual ~PhysicsBackend() = default;
    virtual void attach(RigidBody& body) = 0;
    virtual void detach(RigidBody& body) = 0;
    virtual void attach(Collider& collider) = 0;
    virtual void detach(Collider& collider) = 0;
    // The collider was switched on or off, or its object was: look at it at the next step.
    virtual void changed(Collider& collider) = 0;
    virtual bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                         RaycastHit& hit, bool hitTriggers, const SceneObject* ignore) = 0;

    static PhysicsBackend* current();
    static void setCurrent(PhysicsBackend* backend);
};

}  // namespace bl
