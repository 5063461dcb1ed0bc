#pragma once

#include <cstdint>

namespace bl {

// A small generator of our own, so that a block or a row of props looks the same on every build and
// library.
class CityRandom {
public:
    explicit CityRandom(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float unit() { return static_cast<float>(next() >> 8) / static_cast<float>(1u << 24); }
    float between(float lo, float hi) { return lo + (hi - lo) * unit(); }

private:
    uint32_t state_;
};

}  // namespace bl
