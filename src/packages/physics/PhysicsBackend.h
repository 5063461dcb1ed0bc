#pragma once

#include "engine/Math.h"

namespace bl {

class Collider;
class RigidBody;
class SceneObject;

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
