#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/PortableMath.h"
#include "engine/World.h"
#include "packages/vehicle/DriveInput.h"
#include "packages/vehicle/DrivingControls.h"
#include "packages/vehicle/MobileControlMode.h"
#include "packages/vehicle/TiltSteering.h"
#include "packages/vehicle/VehicleController.h"
#include "ui/UiCanvas.h"

namespace bl {

void resetDrivenVehicle();

namespace {

constexpr float kWheelReturn = 360.0f;  // degrees per second back to the centre when let go
constexpr float kDegrees = 57.29577951308232f;
constexpr int32_t kMouse = -2;  // the wheel is held by the mouse rather than a finger

struct Controls {
    DrivingControlsLayout layout;
    DrivingControlsState state;
    // `held` stays until holdDrive() replaces it; `input` is the merged result of the last
    // computed frame.
    DriveInput input, held;
    uint64_t frame = 0;
    bool computed = false;
    TiltSteering tilt;
    int32_t wheelFinger = -1;
    float fingerAngle = 0;  // the holding finger's angle about the wheel's centre last frame
};
Controls g_controls;

// The larger push wins whatever its sign, and a tie keeps `a`: strongest(-1, 1) is -1.
float strongest(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}

// The angle of a canvas point about the wheel's centre: 0 straight up, clockwise positive.
float angleAbout(const DrivingControlsLayout& l, float x, float y) {
    return portable::atan2(x - l.wheelX, l.wheelY - y) * kDegrees;
}

// Every place the player touches this frame, as (finger id, x, y): fingers, then the mouse.
template <class Fn>
void eachTouch(const Input& in, Fn&& fn) {
    for (const Input::Finger& f : in.fingers())
        if (f.id >= 0 && !f.wentUp) fn(f.id, f.x, f.y, f.wentDown);
    if (in.pointerHeld()) fn(kMouse, in.pointerX(), in.pointerY(), in.pointerWentDown());
}

// The layout follows the canvas: a window that changes shape moves the controls with its
// corners.
void refreshLayout() {
    if (!World::hasCurrent()) return;
    const Rect safe = World::current().canvas().safeRect();
    g_controls.layout = DrivingControlsLayout::within({safe.x, safe.y, safe.w, safe.h});
}

void readScreen(const Input& in, float dt, DriveInput& out) {
    Controls& c = g_controls;
    refreshLayout();
    const DrivingControlsLayout& l = c.layout;
    DrivingControlsState& s = c.state;
    const bool wheelMode = mobileControlMode() == MobileControlMode::SteeringWheel;
    const bool tiltMode = mobileControlMode() == MobileControlMode::Tilt;
    s.left = s.right = s.gas = s.brake = false;
    bool wheelStillHeld = false;
    eachTouch(in, [&](int32_t id, float x, float y, bool wentDown) {
        s.gas = s.gas || l.gas.contains(x, y);
        s.brake = s.brake || l.brake.contains(x, y);
        if (tiltMode) return;  // no arrows on the screen: the lean steers
        if (!wheelMode) {
            s.left = s.left || l.left.contains(x, y);
            s.right = s.right || l.right.contains(x, y);
            return;
        }
        if (id == c.wheelFinger) {
            wheelStillHeld = true;
            // Turned by the finger's movement since the last frame, so that dragging round
            // past half a turn keeps turning the same way.
            const float angle = angleAbout(l, x, y);
            const float turn = std::remainder(angle - c.fingerAngle, 360.0f);
            c.fingerAngle = angle;
            s.wheelAngle = std::clamp(s.wheelAngle + turn, -l.wheelMaxAngle, l.wheelMaxAngle);
            return;
        }
        const float dx = x - l.wheelX, dy = y - l.wheelY;
        if (c.wheelFinger < 0 && wentDown && dx * dx + dy * dy <= l.wheelRadius * l.wheelRadius) {
            c.wheelFinger = id;
            c.fingerAngle = angleAbout(l, x, y);
            wheelStillHeld = true;
        }
    });
    if (!wheelMode || !wheelStillHeld) {
        c.wheelFinger = -1;
        const float back = kWheelReturn * std::max(0.0f, dt);
        s.wheelAngle = s.wheelAngle > 0 ? std::max(0.0f, s.wheelAngle - back)
                                        : std::min(0.0f, s.wheelAngle + back);
    }
    s.wheelHeld = c.wheelFinger >= 0;
    out.throttle = strongest(out.throttle, s.gas ? 1.0f : 0.0f);
    out.brake = std::max(out.brake, s.brake ? 1.0f : 0.0f);
    // Both pedals at once pull the handbrake: the tail steps out round a tight turn.
    if (s.gas && s.brake) out.handbrake = 1.0f;
    if (tiltMode)
        out.steer = strongest(out.steer, c.tilt.follow(in.tilt(), dt));
    else if (wheelMode && l.wheelMaxAngle > 0)
        out.steer = strongest(out.steer, s.wheelAngle / l.wheelMaxAngle);
    else
        out.steer = strongest(out.steer, (s.right ? 1.0f : 0.0f) - (s.left ? 1.0f : 0.0f));
}

void readKeys(const Input& in, DriveInput& out) {
    const float up = in.keyHeld("Up") || in.keyHeld("W") ? 1.0f : 0.0f;
    const float down = in.keyHeld("Down") || in.keyHeld("S") ? 1.0f : 0.0f;
    const float left = in.keyHeld("Left") || in.keyHeld("A") ? 1.0f : 0.0f;
    const float right = in.keyHeld("Right") || in.keyHeld("D") ? 1.0f : 0.0f;
    out.throttle = strongest(out.throttle, up - down);
    out.steer = strongest(out.steer, right - left);
    out.brake = std::max(out.brake, in.keyHeld("Space") ? 1.0f : 0.0f);
    if (in.keyHeld("Left Shift") || in.keyHeld("Right Shift")) out.handbrake = 1.0f;
}

}  // namespace

DrivingControlsLayout DrivingControlsLayout::within(const CanvasRect& safe) {
    // Measured from the corners of the 1280 x 720 reference: the left-hand controls keep their
    // distance from the left and bottom edges, the pedals theirs from the right and bottom.
    const DrivingControlsLayout reference;
    constexpr float kWidth = 1280, kHeight = 720;
    const float dx = safe.x + safe.w - kWidth, dy = safe.y + safe.h - kHeight;
    DrivingControlsLayout l = reference;
    auto fromLeft = [&](CanvasRect r) { return CanvasRect{r.x + safe.x, r.y + dy, r.w, r.h}; };
    auto fromRight = [&](CanvasRect r) { return CanvasRect{r.x + dx, r.y + dy, r.w, r.h}; };
    l.left = fromLeft(reference.left);
    l.right = fromLeft(reference.right);
    l.brake = fromRight(reference.brake);
    l.gas = fromRight(reference.gas);
    l.wheelX = reference.wheelX + safe.x;
    l.wheelY = reference.wheelY + dy;
    return l;
}

const DrivingControlsLayout& drivingControlsLayout() {
    refreshLayout();
    return g_controls.layout;
}

const DrivingControlsState& drivingControlsState() {
    return g_controls.state;
}

const DriveInput& playerDriveInput() {
    Controls& c = g_controls;
    if (!World::hasCurrent()) return c.held;
    World& world = World::current();
    const uint64_t frame = world.clock().frame;
    if (c.computed && c.frame == frame) return c.input;
    c.computed = true;
    c.frame = frame;
    DriveInput in = c.held;
    readKeys(world.input(), in);
    readScreen(world.input(), static_cast<float>(world.clock().realDelta), in);
    in.throttle = std::clamp(in.throttle, -1.0f, 1.0f);
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
    in.brake = std::clamp(in.brake, 0.0f, 1.0f);
    in.handbrake = std::clamp(in.handbrake, 0.0f, 1.0f);
    c.input = in;
    return c.input;
}

// Set after the frame's input has been computed, this takes effect on the next frame.
void holdDrive(const DriveInput& input) {
    g_controls.held = input;
}

void resetDrivingControls() {
    // Clears the layout and the held input too, not just the touches.
    g_controls = Controls{};
    resetDrivenVehicle();
}

}  // namespace bl
