#pragma once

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
};

}  // namespace bl
