#pragma once

#include <optional>

#include "engine/Math.h"
#include "shooter/Raycast.h"

namespace bl {

class World;

// What a shot leaves for the eye and the ear: the flash at the muzzle, and where it strikes, a
// puff of dust off a wall or sparks off a car, with the sound of the hit. Fighters who are hit
// answer for themselves (they flinch or fall).
void muzzleFlash(World& world, const Vec3& muzzle, const Vec3& forward);
void shotStrikes(World& world, const RayHit& hit, const Vec3& direction);

// Counts a fighter's strides and asks for a footstep at each: `moved` metres since the last
// call.
class Footsteps {
public:
    static constexpr float kStride = 1.4f;  // metres between two steps

    void walk(World& world, const Vec3& at, float moved, float volume);

private:
    float sinceStep_ = 0;
};

}  // namespace bl
