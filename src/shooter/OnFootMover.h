#pragma once

#include "engine/Math.h"

namespace bl {

class SceneObject;
struct OnFootIntent;

// Walking, running and turning in the ground plane, shared by the armed officer and the
// walking characters. Yaw 0 faces +z, 90 faces +x; the aim's pitch is kept here too.
class OnFootMover {
public:
    float yaw = 0;    // degrees
    float pitch = 0;  // degrees, up positive
    static constexpr float kPitchLimit = 45.0f;

    // Takes yaw from the object (when it appears).
    void takeFacing(const SceneObject& self);
    // Turns to face `target` at once, aiming level.
    void faceToward(SceneObject& self, const Vec3& target);
    // One frame: turn, then walk (or run) relative to the facing.
    void step(SceneObject& self, const OnFootIntent& intent, float walkSpeed, float runSpeed,
              float dt);

    Vec3 forward() const;
    Vec3 right() const;
};

}  // namespace bl
