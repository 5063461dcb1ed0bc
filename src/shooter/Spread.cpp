/*
 * Interpolates a spread in degrees from the seconds fought, after ordering the two limits and
 * flooring them at zero.
 */
#include "shooter/Spread.h"

#include <algorithm>

namespace bl {

float Spread::at(float secondsFighting) const {
    const float lo = std::max(0.0f, std::min(widest, narrowest));
    const float hi = std::max(lo, widest);
    if (!(tightenSeconds > 0.0f)) return lo;
    const float t = std::clamp(secondsFighting / tightenSeconds, 0.0f, 1.0f);
    // With the defaults, 4 s gives t = 0.5 and 6.25 degrees.
    return hi + (lo - hi) * t;
}

}  // namespace bl
