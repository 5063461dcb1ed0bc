#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace bl {

using Vec3 = glm::vec3;
using Quat = glm::quat;

// Euler angles in degrees, applied roll (about forward, z) first, then pitch (about x), then yaw
// (about y): the order the game's camera and vehicle code is written against.
Quat quatFromEuler(const Vec3& degrees);

// The angles of `q` in that order, each in [0, 360).
Vec3 eulerFromQuat(const Quat& q);

// An angle in degrees brought into [0, 360).
float wrapDegrees(float degrees);

}  // namespace bl
