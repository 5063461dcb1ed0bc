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

}  // namespace bl
