#pragma once

#include <string_view>

namespace bl {

// How the player steers on a phone; one setting for the whole run of the app.
enum class MobileControlMode { SteeringWheel, TouchScreen, Tilt, Joystick };

MobileControlMode mobileControlMode();
void setMobileControlMode(MobileControlMode mode);
// "SteeringWheel", "TouchScreen", "Tilt" or "Joystick".
std::string_view mobileControlModeName(MobileControlMode mode);
// Back to the package's own default (touch screen): the run of the app has ended.
void resetMobileControlMode();

}  // namespace bl
