#include <cmath>

#include "engine/Clock.h"
#include "packages/vehicle/SirenLightBar.h"

namespace bl {

void SirenLightBar::update() {
    if (!(interval > 0)) return;
    // On the game clock, so a paused game freezes the lamps as they are.
    const auto beat = static_cast<int64_t>(std::floor(Time::time() / interval));
    left = beat % 2 == 0;
    right = !left;
}

}  // namespace bl
