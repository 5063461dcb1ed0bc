#pragma once

#include "engine/Math.h"
#include "render/DrawList.h"

namespace bl {

class World;

// Adds the run's skid marks (fx/SkidMarks) to a frame: each strip of rubber a thin dark box
// lying on the road, paling back towards the road as it ages; only those within sight of
// `eye`.
void addSkidMarks(World& world, const Vec3& eye, DrawList& out);

}  // namespace bl
