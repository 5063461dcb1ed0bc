#pragma once

#include "packages/vehicle/DriveInput.h"

namespace bl {

// A rectangle on the UI canvas (720 units high), from the top left.
struct CanvasRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
};

// Where the on-screen driving controls are, for the renderer to draw and the controls to
// hit-test: arrows and pedals in touch-screen mode, the wheel and pedals in steering-wheel
// mode. The defaults are those of a 1280 x 720 canvas with no insets; within() puts the
// steering at the safe area's lower left corner and the pedals at its lower right, under the
// thumbs, whatever the screen's shape.
struct DrivingControlsLayout {
    CanvasRect left{40, 530, 150, 150};
    CanvasRect right{210, 530, 150, 150};
    CanvasRect brake{930, 520, 140, 170};
    CanvasRect gas{1090, 490, 150, 200};
    float wheelX = 200, wheelY = 560, wheelRadius = 140;
    float wheelMaxAngle = 135;  // degrees of wheel for full lock

    // The layout for a canvas whose safe area is `safe`.
    static DrivingControlsLayout within(const CanvasRect& safe);
};

// What the controls show now: which are held, and the wheel's angle in degrees (positive
// clockwise, to the right).
struct DrivingControlsState {
    bool left = false, right = false, brake = false, gas = false;
    float wheelAngle = 0;
    bool wheelHeld = false;
};

// The layout on the current world's canvas (the defaults without a world).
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
