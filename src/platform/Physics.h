#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Registry.h"

namespace bl {

// A rigid body in the ground plane.
class RigidBody : public Component {
public:
    static void registerClass(Registry& registry);

    bool isKinematic = false;
    float drag = 0.0f;
    bool freezeRotation = false;
    float mass = 1.0f;
    Vec3 velocity{0, 0, 0};
};

// A collider; a trigger reports entries instead of collisions.
class Collider : public Component {
public:
    static void registerClass(Registry& registry);

    bool isTrigger = false;
    Vec3 size{1, 1, 1};
};

}  // namespace bl
