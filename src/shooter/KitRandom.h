#pragma once

namespace bl {

// A small deterministic random stream (xorshift), so that a seed gives the same fight twice.
class KitRandom {
public:
    explicit KitRandom(unsigned long long seed = 1);
    // Uniform in [-1, 1].
    float signedUnit();

private:
    unsigned long long state_;
};

}  // namespace bl
