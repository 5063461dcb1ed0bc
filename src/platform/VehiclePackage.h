#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace bl {

// What a driver asks of a car: THROTTLE -1 (reverse) to 1, STEER -1 (left) to 1 (right), BRAKE
// 0 to 1.
struct DriveInput {
    float throttle = 0;
    float steer = 0;
    float brake = 0;
};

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

    // The vehicle the player drives: the one that last started driving (enabled, engine
    // running); nullptr when none has yet.
    static VehicleController* driven();

private:
    bool wasDriving_ = false;
};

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

// The light bar of a police vehicle: while its object is active (the siren is on), its two
// lamps take turns every `interval` seconds of game time. `left` and `right` tell the renderer
// which lamp is lit.
class SirenLightBar : public Component {
public:
    void update() override;

    float interval = 0.25f;
    bool left = true;
    bool right = false;
};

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

// How the player steers on a phone; one setting for the whole run of the app.
enum class MobileControlMode { SteeringWheel, TouchScreen, Tilt, Joystick };

MobileControlMode mobileControlMode();
void setMobileControlMode(MobileControlMode mode);
// "SteeringWheel", "TouchScreen", "Tilt" or "Joystick".
std::string_view mobileControlModeName(MobileControlMode mode);
// Back to the package's own default (touch screen): the run of the app has ended.
void resetMobileControlMode();

// ---- the player's driving controls ----

// A rectangle on the 1280 x 720 canvas, from the top left.
struct CanvasRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
};

// Where the on-screen driving controls are, for the renderer to draw and the controls to
// hit-test: arrows and pedals in touch-screen mode, the wheel and pedals in steering-wheel
// mode.
struct DrivingControlsLayout {
    CanvasRect left{40, 530, 150, 150};
    CanvasRect right{210, 530, 150, 150};
    CanvasRect brake{930, 520, 140, 170};
    CanvasRect gas{1090, 490, 150, 200};
    float wheelX = 200, wheelY = 560, wheelRadius = 140;
    float wheelMaxAngle = 135;  // degrees of wheel for full lock
};

// What the controls show now: which are held, and the wheel's angle in degrees (positive
// clockwise, to the right).
struct DrivingControlsState {
    bool left = false, right = false, brake = false, gas = false;
    float wheelAngle = 0;
    bool wheelHeld = false;
};

// Steering from the device's lean (Input::tilt) in the Tilt control mode: none within a small
// dead zone, full lock at kFullLock degrees, and smoothed, so that a shaking hand does not
// shake the car.
class TiltSteering {
public:
    static constexpr float kDeadZone = 3.0f;   // degrees either side of level
    static constexpr float kFullLock = 30.0f;  // degrees
    static constexpr float kSmoothing = 0.1f;  // seconds to go about two thirds of a change

    // The steer, -1 (left) to 1 (right), that a steady lean of `degrees` comes to.
    static float target(float degrees);
    // Follows a lean of `degrees` for `dt` seconds; returns the steer.
    float follow(float degrees, float dt);
    float steer() const { return steer_; }

private:
    float steer_ = 0;
};

const DrivingControlsLayout& drivingControlsLayout();
const DrivingControlsState& drivingControlsState();
// The player's controls this frame: keyboard (arrows or WASD, space to brake), the on-screen
// controls of the mobile control mode (in Tilt mode the device's lean steers), and a held
// drive; the strongest of each wins.
const DriveInput& playerDriveInput();
// Holds the driver's `drive` from the next frame until the next one.
void holdDrive(const DriveInput& input);
// The run has ended: controls, the held drive and the driven vehicle are forgotten.
void resetDrivingControls();

}  // namespace bl
