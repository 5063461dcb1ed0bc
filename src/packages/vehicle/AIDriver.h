#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "fx/SkidMarks.h"

namespace bl {

struct DriveInput;
class RigidBody;

// Drives a suspect car along its waypoints at its own speed while the component is enabled,
// faster while a pursuer tagged "Player" is close; switched off, it brakes to a stop. It fights
// back: with the pursuer close behind it weaves and now and then stabs the brakes. A ram by a
// car tagged "Player" jolts it: it loses speed and is turned by where and how hard it was hit
// (a push on the side of its tail swings it round), and is shaken for a moment. Parked by the
// level (made kinematic while switched off) it coasts on, braking, and stops short of what is
// ahead instead of stopping dead.
class AIDriver : public Component {
public:
    void fixedUpdate() override;

    std::vector<Ref<SceneObject>> waypoints;
    float speed = 15.0f;         // metres per second
    bool loop = true;            // after the last waypoint, head for the first again
    int32_t nextWaypoint = 0;    // the waypoint being driven to
    float fleeDistance = 30.0f;  // a pursuer this close makes it flee
    float fleeSpeed = 1.15f;     // times `speed` while fleeing

    int32_t rams = 0;       // rams it has felt (read only)
    bool coasting = false;  // parked at speed, it is still rolling to a stop (read only)

private:
    void takeRam(RigidBody& body, const Vec3& forward);
    void fightBack(DriveInput& input, float vf, float h);
    void coast(float h);
    void markTyres(float screech, const Vec3& forward);

    float shaken_ = 0;       // seconds left of the jolt of a ram
    float harassedFor_ = 0;  // seconds the pursuer has been close behind
    float coastSpeed_ = 0;   // m/s, kept while driving: where a coast starts from
    Vec3 coastHeading_{0, 0, 1};
    float coastSpin_ = 0;  // degrees per second
    TyreTracks tyres_;
};

}  // namespace bl
