#pragma once

#include <cstdint>

namespace bl::bench {

// Heap allocations through operator new since the benchmarks started, for counters that show
// a frame's allocations (Box2D's own pools allocate with malloc and are not counted).
uint64_t allocationCount();

}  // namespace bl::bench
