#include <cmath>

#include "engine/Clock.h"
#include "packages/vehicle/SirenLightBar.h"

namespace bl {

void SirenLightBar::update() {
    if (!(interval > 0)) return;
    // On the game clock, so a paused game freezes the lamps as they are. The phase within one
    // left-right pair: fmod is exact for any finite clock, where a count of beats as a whole
    // number overflows once the clock is large enough.
    const double pair = 2.0 * static_cast<double>(interval);
    const double phase = std::fmod(Time::time(), pair);
    left = std::fabs(phase) < static_cast<double>(interval);
    right = !left;
}

}  // namespace bl
