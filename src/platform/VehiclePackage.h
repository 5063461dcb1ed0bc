#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace bl {

// The driving controller of a vehicle. The component's enabled flag is the controller's; only
// an enabled controller with a running engine drives the car.
class VehicleController : public Component {
public:
    void update() override;

    bool engineRunning = true;
    float throttle = 0.0f;      // 0..1
    float brake = 0.0f;         // 0..1
    float steer = 0.0f;         // -1 (left) .. 1 (right)
    float maxSpeed = 30.0f;     // metres per second
    float acceleration = 8.0f;  // metres per second squared at full throttle
    float turnRate = 60.0f;     // degrees per second at full lock and full speed
    float speed = 0.0f;         // current forward speed, metres per second
};

// Drives a suspect car along its waypoints while the component is enabled.
class AIDriver : public Component {
public:
    void update() override;

    std::vector<Ref<SceneObject>> waypoints;
    float speed = 15.0f;       // metres per second
    bool loop = true;          // after the last waypoint, head for the first again
    int32_t nextWaypoint = 0;  // the waypoint being driven to
};

// How the player steers on a phone; one setting for the whole run of the app.
enum class MobileControlMode { SteeringWheel, TouchScreen, Tilt, Joystick };

MobileControlMode mobileControlMode();
void setMobileControlMode(MobileControlMode mode);
// "SteeringWheel", "TouchScreen", "Tilt" or "Joystick".
std::string_view mobileControlModeName(MobileControlMode mode);
// Back to the package's own default (touch screen): the run of the app has ended.
void resetMobileControlMode();

}  // namespace bl
