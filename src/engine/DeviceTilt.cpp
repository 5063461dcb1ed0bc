#include "engine/DeviceTilt.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {
constexpr double kRadians = 0.017453292519943295;
}  // namespace

float DeviceTilt::leftRight(double beta, double gamma, int screenAngle) {
    if (!std::isfinite(beta) || !std::isfinite(gamma)) return 0.0f;
    // Gravity in the device's axes (x to the right of its upright screen, y to its top):
    // (cos beta sin gamma, -sin beta); the screen's right, turned by the screen's angle, is
    // (cos a, -sin a).
    const double b = beta * kRadians, g = gamma * kRadians;
    const int quarter = ((screenAngle % 360) + 360) % 360 / 90;  // the angle is a quarter turn
    const double c = quarter == 0 ? 1 : quarter == 2 ? -1 : 0;
    const double s = quarter == 1 ? 1 : quarter == 3 ? -1 : 0;
    const double towardsRight = c * std::cos(b) * std::sin(g) + s * std::sin(b);
    return static_cast<float>(std::asin(std::clamp(towardsRight, -1.0, 1.0)) / kRadians);
}

}  // namespace bl
