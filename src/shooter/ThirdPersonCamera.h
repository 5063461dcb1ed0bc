#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace bl {

// Moves its camera object over the right shoulder of an on-foot character, looking where the
// character aims; it eases after the character so that steps and turns do not jerk the view,
// and comes in in front of a wall or a car that stands between it and the character.
class ThirdPersonCamera : public Component {
public:
    void lateUpdate() override;

    static void registerClass(Registry& registry);

    Ref<SceneObject> target;  // the character; its parent object when not set
    float distance = 3.2f;    // metres behind
    float height = 1.9f;      // metres above the ground
    float shoulder = 0.6f;    // metres to the right
    float tilt = 6.0f;        // degrees looking down when the aim is level
    float smoothing = 12.0f;  // 1/s; 0 snaps
    bool pulledIn = false;    // this frame it came in for a wall

private:
    Vec3 clearOfWalls(const SceneObject& who, const Vec3& at);

    bool placed_ = false;
    Vec3 last_{0, 0, 0};  // where it was put last, in the world
    uint64_t lastFrame_ = 0;
};

}  // namespace bl
