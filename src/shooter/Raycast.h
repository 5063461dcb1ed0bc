#pragma once

#include <functional>
#include <optional>

#include "engine/Math.h"

namespace bl {

class SceneObject;
class World;

// What a shot or a look hits first.
struct RayHit {
    SceneObject* object = nullptr;
    Vec3 point{0, 0, 0};
    float distance = 0;
};

// A ray in the ground plane (x, z) from `from` along `direction` (its y is ignored), up to
// `range` metres; the first solid collider hit, never one on `ignore`. Triggers let rays through.
using Raycast = std::function<std::optional<RayHit>(const Vec3& from, const Vec3& direction,
                                                    float range, const SceneObject* ignore)>;

// The ray the kit casts with: one installed with setShooterRaycast, else the physics world's
// while one runs, else raycastColliders (unit tests of the kit, which run no physics).
std::optional<RayHit> castShooterRay(const Vec3& from, const Vec3& direction, float range,
                                     const SceneObject* ignore);
// Installs another ray (the physics world's, a test's); an empty one goes back to the boxes.
void setShooterRaycast(Raycast raycast);

// Rays against the solid Collider boxes active in the current world, each turned by its
// object's yaw.
std::optional<RayHit> raycastColliders(World& world, const Vec3& from, const Vec3& direction,
                                       float range, const SceneObject* ignore);

}  // namespace bl
