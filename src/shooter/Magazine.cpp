/*
 * Counts rounds, shot waits and reloads, with a positive reloadLeft_ as the mark of a running
 * reload. Time passes only through tick, which ends the waits that trigger and reload begin.
 */
#include "shooter/Magazine.h"

#include <algorithm>

namespace bl {

// rounds_ is filled from size_, so size_ must stay declared before it.
Magazine::Magazine(int32_t size, float reloadSeconds, float shotInterval)
    : size_(std::max(1, size)),
      rounds_(size_),
      reloadSeconds_(std::max(0.0f, reloadSeconds)),
      shotInterval_(std::max(0.0f, shotInterval)) {}

void Magazine::tick(float dt) {
    cooldown_ = std::max(0.0f, cooldown_ - dt);
    if (reloadLeft_ <= 0.0f) return;
    reloadLeft_ -= dt;
    if (reloadLeft_ <= 0.0f) {
        reloadLeft_ = 0.0f;
        rounds_ = size_;
    }
}

bool Magazine::trigger() {
    if (reloading() || cooldown_ > 0.0f) return false;
    // The last round leaves the magazine at 0; the reload begins at the next pull once the
    // cooldown is over.
    if (rounds_ == 0) {
        reload();
        return false;
    }
    --rounds_;
    cooldown_ = shotInterval_;
    return true;
}

void Magazine::reload() {
    if (reloading() || rounds_ == size_) return;
    if (reloadSeconds_ <= 0.0f) {
        rounds_ = size_;
        return;
    }
    reloadLeft_ = reloadSeconds_;
}

float Magazine::reloadProgress() const {
    if (!reloading() || reloadSeconds_ <= 0.0f) return 1.0f;
    // With a 2 s reload and 0.5 s left this gives 0.75.
    return 1.0f - reloadLeft_ / reloadSeconds_;
}

}  // namespace bl
