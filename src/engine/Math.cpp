#include "engine/Math.h"

#include "engine/PortableMath.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_access.hpp>

namespace bl {

Quat angleAxis(float radians, const Vec3& axis) {
    const float s = portable::sin(radians * 0.5f);
    return {portable::cos(radians * 0.5f), axis.x * s, axis.y * s, axis.z * s};
}

Quat quatFromEuler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat yaw = angleAxis(r.y, Vec3(0, 1, 0));
    const Quat pitch = angleAxis(r.x, Vec3(1, 0, 0));
    const Quat roll = angleAxis(r.z, Vec3(0, 0, 1));
    return glm::normalize(yaw * pitch * roll);
}

float groundDistance(const Vec3& a, const Vec3& b) {
    return portable::hypot(b.x - a.x, b.z - a.z);
}

float wrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // fmod of a tiny negative number plus 360 rounds to 360 in float.
    if (d >= 360.0f) d = 0.0f;
    return d;
}

Vec3 eulerFromQuat(const Quat& q) {
    // glm matrices are column-major: m[column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    const float sinPitch = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float pitch = portable::asin(sinPitch);
    float yaw = 0;
    float roll = 0;
    if (std::abs(sinPitch) < 0.99999f) {
        yaw = portable::atan2(at(0, 2), at(2, 2));
        roll = portable::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
        yaw = portable::atan2(-at(2, 0), at(0, 0));
    }
    return {wrapDegrees(glm::degrees(pitch)), wrapDegrees(glm::degrees(yaw)),
            wrapDegrees(glm::degrees(roll))};
}

}  // namespace bl
