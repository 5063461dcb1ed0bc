/*
 * Holds one control mode for the whole process; readScreen reads it each time it computes a
 * frame's input, so a change takes effect at the next computed frame.
 */
#include "packages/vehicle/MobileControlMode.h"
#include "packages/vehicle/VehicleController.h"

namespace bl {

namespace {
// The package's own default, until a scene applies the player's choice.
MobileControlMode g_mode = MobileControlMode::TouchScreen;
}  // namespace

MobileControlMode mobileControlMode() {
    return g_mode;
}

void setMobileControlMode(MobileControlMode mode) {
    g_mode = mode;
}

std::string_view mobileControlModeName(MobileControlMode mode) {
    switch (mode) {
        case MobileControlMode::SteeringWheel:
            return "SteeringWheel";
        case MobileControlMode::TouchScreen:
            return "TouchScreen";
        case MobileControlMode::Tilt:
            return "Tilt";
        case MobileControlMode::Joystick:
            return "Joystick";
    }
    // Reached only by a value outside the four enumerators, such as one cast from a number.
    return "TouchScreen";
}

void resetMobileControlMode() {
    g_mode = MobileControlMode::TouchScreen;
}

}  // namespace bl
