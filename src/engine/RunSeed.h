#pragma once

#include <cstdint>

#include "engine/Random.h"

namespace bl {

// The seed of every random choice of the stand-in packages and SDKs in this process
// (`--seed`, default 1), so that a script prints the same output on every run.
uint64_t runSeed();
void setRunSeed(uint64_t seed);

// A stream of the run's own for one user of it, told apart by `salt` (a hash of an object's
// path): the same seed and salt give the same stream, other salts other streams.
Random64 runRandom(uint64_t salt);

}  // namespace bl
