#pragma once

#include <vector>

#include "engine/Component.h"
#include "fx/SkidMarks.h"

namespace bl {

// The driving controller of a vehicle. The component's enabled flag is the controller's; only
// an enabled controller with a running engine drives the car; with the engine off it coasts and
// brakes. Its handling comes from the garage's ratings of the vehicle, so the bars tell the
// truth. The vehicle the player drives takes the player's controls.
class VehicleController : public Component {
public:
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;

    bool engineRunning = true;
    // The garage's ratings of this vehicle, 0 to 1, in the order of its bars: speed,
    // acceleration, handling, braking. Missing ones count as 0.5.
    std::vector<float> stats;

    // What it does now (read only): its controls and its forward speed in metres per second.
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float speed = 0.0f;
    float handbrake = 0.0f;
    // The gearbox, for the engine's note and the dashboard: the gear (1 to 5) and the revs
    // within it (0 idle, 1 at the change up), and how loud the tyres are (0..1).
    int32_t gear = 1;
    float revs = 0.0f;
    float screech = 0.0f;

    // The vehicle the player drives: the one that last started driving (enabled, engine
    // running); nullptr when none has yet.
    static VehicleController* driven();

private:
    void shiftGears(float topSpeed);

    bool wasDriving_ = false;
    TyreTracks tyres_;
};

}  // namespace bl
