#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace bl {

// Follows the vehicle the player drives from behind and above, smoothly, after everything has
// moved in the frame.
class DrivingCamera : public Component {
public:
    void lateUpdate() override;

    float distance = 9.0f;    // metres behind the vehicle
    float height = 4.0f;      // metres above it
    float lookHeight = 1.2f;  // the point above the vehicle it looks at
    float followRate = 5.0f;  // how fast it closes the gap, per second
    bool snapped = false;     // placed behind its vehicle once
    ObjectId following;       // the vehicle it follows
    // A hit on the vehicle shakes the view by up to this many metres, dying away fast.
    float shake = 0.0f;
    float lastKick = 0.0f;  // the shake the latest hit gave

private:
    Vec3 base_{0, 0, 0};    // where it is without the shake
    Vec3 placed_{0, 0, 0};  // where it put itself last
    int32_t seenImpacts_ = 0;
};

}  // namespace bl
