#include "fx/FallenBodies.h"

#include <algorithm>

#include "fx/PerWorld.h"

namespace bl {

void FallenBodies::add(const FallenBody& body) {
    ring_[next_] = body;
    next_ = (next_ + 1) % kCapacity;
    used_ = std::max(used_, next_ == 0 ? kCapacity : next_);
}

void FallenBodies::clear() {
    used_ = next_ = 0;
}

float FallenBodies::fallen(const FallenBody& body, double now) {
    const double t = (now - body.fellAt) / kFallSeconds;
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

FallenBodies& FallenBodies::of(World& world) {
    return perWorld<FallenBodies>(world);
}

}  // namespace bl
