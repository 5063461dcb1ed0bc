#pragma once

#include <vector>

#include "look/MeshRenderer.h"

namespace bl {

// Flat-shaded triangles of a primitive of unit size, centred on the origin (MeshShape says
// which way each lies): x, y, z of the position then of the face's normal, per vertex. Every
// triangle turns so that the cross product of its first two edges points out of the shape.
std::vector<float> primitiveTriangles(MeshShape shape);

inline constexpr int kPrimitiveCount = 7;

}  // namespace bl
