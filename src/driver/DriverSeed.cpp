/*
 * Keeps one process-wide seed, 1 until set, without any locking.
 */
#include "driver/DriverSeed.h"

namespace bl {

namespace {
uint64_t g_seed = 1;
}

uint64_t driverSeed() {
    return g_seed;
}
void setDriverSeed(uint64_t seed) {
    g_seed = seed;
}

}  // namespace bl
