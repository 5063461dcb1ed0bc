#include "shooter/KitRandom.h"

namespace bl {

KitRandom::KitRandom(unsigned long long seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}

float KitRandom::signedUnit() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // The top 24 bits as a fraction in [0, 1].
    const float unit = static_cast<float>(state_ >> 40) / static_cast<float>(1u << 24);
    return unit * 2.0f - 1.0f;
}

}  // namespace bl
