#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace bl {

// Drives a suspect car along its waypoints at its own speed while the component is enabled,
// faster while a pursuer tagged "Player" is close; switched off, it brakes to a stop.
class AIDriver : public Component {
public:
    void fixedUpdate() override;

    std::vector<Ref<SceneObject>> waypoints;
    float speed = 15.0f;         // metres per second
    bool loop = true;            // after the last waypoint, head for the first again
    int32_t nextWaypoint = 0;    // the waypoint being driven to
    float fleeDistance = 30.0f;  // a pursuer this close makes it flee
    float fleeSpeed = 1.15f;     // times `speed` while fleeing
};

}  // namespace bl
