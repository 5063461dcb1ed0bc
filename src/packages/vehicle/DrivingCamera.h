#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"

namespace bl {

class VehicleController;

// Follows the vehicle the player drives from behind and above, smoothly, after everything has
// moved in the frame; before any is driven, the player's vehicle waiting for its engine. When
// a solid (a wall, a building) stands between the vehicle and where the camera would be, it
// comes in in front of it.
class DrivingCamera : public Component {
public:
    void lateUpdate() override;

    float distance = 9.0f;    // metres behind the vehicle
    float height = 4.0f;      // metres above it
    float lookHeight = 1.2f;  // the point above the vehicle it looks at
    float followRate = 5.0f;  // how fast it closes the gap, per second
    bool snapped = false;     // placed behind its vehicle once
    ObjectId following;       // the vehicle it follows
    bool pulledIn = false;    // this frame it came in for a wall
    // A hit on the vehicle shakes the view by up to this many metres, dying away fast.
    float shake = 0.0f;
    float lastKick = 0.0f;  // the shake the latest hit gave

private:
    const VehicleController* vehicleToFollow();
    Vec3 clearOfWalls(const SceneObject& target, const Vec3& position);

    std::vector<Component*> found_;  // the world's answers, kept between frames
    Vec3 base_{0, 0, 0};             // where it is without the shake
    Vec3 placed_{0, 0, 0};           // where it put itself last
    int32_t seenImpacts_ = 0;
};

}  // namespace bl
