#pragma once

#include "packages/vehicle/DriveInput.h"

namespace bl {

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
