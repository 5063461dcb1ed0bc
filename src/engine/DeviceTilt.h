#pragma once

namespace bl {

// The device's left-right lean for the screen as the player holds it, from a browser's
// orientation angles (`beta` about the device's short axis, `gamma` about its long axis, in
// degrees) and the screen's orientation angle (0 upright; 90 turned a quarter to the left, its
// top at the left; 270 or -90 turned to the right). Positive: the screen's right side is lower.
// It is the angle by which gravity leans towards the screen's right, so holding the phone flat
// or tipped back towards the face gives the same lean for the same turn of the wrists.
class DeviceTilt {
public:
    static float leftRight(double beta, double gamma, int screenAngle);
};

}  // namespace bl
