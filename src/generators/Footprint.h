#pragma once

#include <array>
#include <cmath>

#include "engine/Math.h"
#include "engine/PortableMath.h"
#include "engine/SceneObject.h"

namespace bl {

// A rectangle in the ground plane: centre, unit axes and half extents along them. What the
// generators of the city test their pieces against (roads, colliders, routes).
struct Footprint {
    float cx, cz;
    float ax, az;  // first axis
    float half0, half1;

    // Separating-axis test of two rectangles.
    bool overlaps(const Footprint& o) const {
        const std::array<std::array<float, 2>, 4> axes = {
            {{ax, az}, {-az, ax}, {o.ax, o.az}, {-o.az, o.ax}}};
        for (const auto& axis : axes) {
            auto radius = [&](const Footprint& f) {
                float a = std::fabs(axis[0] * f.ax + axis[1] * f.az);
                float b = std::fabs(axis[0] * -f.az + axis[1] * f.ax);
                return f.half0 * a + f.half1 * b;
            };
            float distance = std::fabs(axis[0] * (o.cx - cx) + axis[1] * (o.cz - cz));
            if (distance > radius(*this) + radius(o)) return false;
        }
        return true;
    }
};

// The rectangle of half extents halfX, halfZ around localCentre in the object's axes.
inline Footprint footprintOf(const SceneObject& object, Vec3 localCentre, float halfX,
                             float halfZ) {
    Vec3 centre = object.position() + object.rotation() * localCentre;
    Vec3 axis = object.rotation() * Vec3(1, 0, 0);
    float length = portable::hypot(axis.x, axis.z);
    if (length < 1e-6f) axis = Vec3(1, 0, 0), length = 1;
    return {centre.x, centre.z, axis.x / length, axis.z / length, halfX, halfZ};
}

}  // namespace bl
