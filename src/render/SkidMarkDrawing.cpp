/*
 * Turns skid marks into box instances appended to the frame's Box batch. Marks that are too faint,
 * too far from the eye or too short are dropped first; each one left adds 23 floats, a matrix
 * followed by size, colour and surface.
 */
#include "render/SkidMarkDrawing.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/World.h"
#include "fx/SkidMarks.h"
#include "look/MeshRenderer.h"

namespace bl {

namespace {
constexpr float kSight = 160.0f;     // metres from the eye beyond which marks are left out
constexpr float kWidth = 0.22f;      // a tyre's width
constexpr float kThickness = 0.01f;  // just over the road
const Vec3 kRubber(0.04f, 0.04f, 0.045f);
const Vec3 kRoad(0.2f, 0.2f, 0.21f);
}  // namespace

void addSkidMarks(World& world, const Vec3& eye, DrawList& out) {
    const SkidMarks& marks = SkidMarks::of(world);
    const double now = world.clock().gameTime;
    auto& batch = out.instances[static_cast<std::size_t>(MeshShape::Box)];
    for (const SkidMark& mark : marks.marks()) {
        const float opacity = SkidMarks::opacity(mark, now);
        if (opacity <= 0.02f) continue;
        const Vec3 middle = 0.5f * (mark.from + mark.to);
        if (groundDistance(middle, eye) > kSight) continue;
        const Vec3 along = mark.to - mark.from;
        const float length = std::hypot(along.x, along.z);
        if (length < 1e-3f) continue;
        // Swings the box's long axis, +Z, onto the mark as seen from above: 3 along x and 4 along
        // z give a length of 5 and a turn of about 37 degrees.
        const Quat turn = glm::angleAxis(std::atan2(along.x, along.z), Vec3(0, 1, 0));
        glm::mat4 m = glm::mat4_cast(turn);
        m[3] = glm::vec4(middle, 1.0f);
        const float* f = &m[0][0];
        batch.insert(batch.end(), f, f + 16);
        // Fading is a change of colour, not of alpha: opacity 0.5 gives a red of 0.12, halfway
        // between road and rubber.
        const Vec3 colour = kRoad + (kRubber - kRoad) * opacity;
        batch.insert(batch.end(), {kWidth, kThickness, length + 0.05f, colour.x, colour.y, colour.z,
                                   static_cast<float>(Surface::Plain)});
    }
}

}  // namespace bl
