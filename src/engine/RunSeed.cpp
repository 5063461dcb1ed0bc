/*
 * Keeps one process-wide seed and mixes it with a salt to start random streams.
 */
#include "engine/RunSeed.h"

namespace bl {

namespace {
uint64_t g_seed = 1;
}

uint64_t runSeed() {
    return g_seed;
}
void setRunSeed(uint64_t seed) {
    g_seed = seed;
}

Random64 runRandom(uint64_t salt) {
    return Random64(g_seed * 0x9e3779b97f4a7c15ull ^ salt);
}

}  // namespace bl
