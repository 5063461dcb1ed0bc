/*
 * Keeps the fallen in a ring and works out each one's fall, sinking and visibility from the time
 * passed, so nothing needs updating between frames.
 */
#include "fx/FallenBodies.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "fx/PerWorld.h"

namespace bl {

void FallenBodies::add(const FallenBody& body) {
    ring_[next_] = body;
    next_ = (next_ + 1) % kCapacity;
    // `next_` is back at 0 only once the last slot is written, which means the ring is full.
    used_ = std::max(used_, next_ == 0 ? kCapacity : next_);
}

void FallenBodies::clear() {
    used_ = next_ = 0;
}

float FallenBodies::fallen(const FallenBody& body, double now) {
    const double t = (now - body.fellAt) / kFallSeconds;
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

float FallenBodies::sunk(const FallenBody& body, double now) {
    // Halfway through the sinking, 121.5 s after the fall, this gives 0.5 and a depth of 0.3 m.
    const double t = (now - body.fellAt - kLying) / kSinking;
    return kSinkDepth * static_cast<float>(std::clamp(t, 0.0, 1.0));
}

bool FallenBodies::lying(const FallenBody& body, const World& world, double now) {
    if (now < body.fellAt || now >= body.fellAt + kLying + kSinking) return false;
    const SceneObject* fighter = world.resolve(body.who);
    // Its level hidden (another level played in the same scene), the body goes with it.
    const SceneObject* around = fighter ? fighter->parent() : nullptr;
    return fighter && !fighter->activeSelf() && (!around || around->activeInHierarchy());
}

FallenBodies& FallenBodies::of(World& world) {
    return perWorld<FallenBodies>(world);
}

}  // namespace bl
