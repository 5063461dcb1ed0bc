#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace bl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

// A colour with its opacity, each part in 0..1; white by default.
struct Colour {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// A turn of `radians` about the unit `axis`; glm::angleAxis with the same bits on every build.
Quat angleAxis(float radians, const Vec3& axis);

// Euler angles in degrees, applied roll (about forward, z) first, then pitch (about x), then yaw
// (about y): the order the game's camera and vehicle code is written against.
Quat quatFromEuler(const Vec3& degrees);

// The angles of `q` in that order, each in [0, 360).
Vec3 eulerFromQuat(const Quat& q);

// An angle in degrees brought into [0, 360).
float wrapDegrees(float degrees);

// How far apart two points are on the ground: x and z, whatever their heights.
float groundDistance(const Vec3& a, const Vec3& b);

}  // namespace bl
