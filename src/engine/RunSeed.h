#pragma once

#include <cstdint>

namespace bl {

// The seed of every random choice of the stand-in packages and SDKs in this process
// (`--seed`, default 1), so that a script prints the same output on every run.
uint64_t runSeed();
void setRunSeed(uint64_t seed);

}  // namespace bl
