#pragma once

#include "engine/Component.h"
#include "engine/Registry.h"

namespace bl {

// A point of view. Of the cameras active in the hierarchy and enabled, the one with the
// highest depth draws the scene (the first of them on a tie); it looks along its object's
// forward axis.
class Camera : public Component {
public:
    static void registerClass(Registry& registry);

    float fieldOfView = 60.0f;  // vertical, degrees
    float depth = 0.0f;
    float nearClip = 0.3f;
    float farClip = 1200.0f;
};

}  // namespace bl
