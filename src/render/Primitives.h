#pragma once

#include <cstdint>
#include <vector>

#include "look/MeshRenderer.h"

namespace bl {

// Flat-shaded triangles of a primitive of unit size, centred on the origin (MeshShape says
// which way each lies): x, y, z of the position then of the face's normal, per vertex. Every
// triangle turns so that the cross product of its first two edges points out of the shape.
std::vector<float> primitiveTriangles(MeshShape shape);

// The same triangles with the corners they share stored once: a corner of two triangles of one
// face (same place, same normal) is shaded once a draw instead of once per triangle. The
// triangles keep their order and winding, and each its own last corner, so a flat-shaded face
// looks exactly as drawn from `primitiveTriangles`.
struct IndexedPrimitive {
    std::vector<float> vertices;  // position then normal, as primitiveTriangles
    std::vector<std::uint16_t> indices;
};
IndexedPrimitive indexTriangles(const std::vector<float>& triangles);

inline constexpr int kPrimitiveCount = 7;

}  // namespace bl
