// One frame of the gameplay scene, from the real scene file, in each phase of a level: the
// opening cutscene, driving, the chase, the fight on foot (the completion check asks the tag
// index every frame), the pause and the completion panel, with the heap allocations of a frame.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameplayScene.h"

namespace bl::bench {
namespace {

void frame(benchmark::State& state, int32_t level, Phase phase) {
    GameplayScene scene(level, phase);
    if (!scene.game) {
        state.SkipWithError("the Gameplay scene did not load");
        return;
    }
    if (!scene.inPhase(phase)) {
        state.SkipWithError("the scene did not reach the phase");
        return;
    }
    const uint64_t before = allocationCount();
    for (auto _ : state) scene.world.step(kFrame);
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}

// The opening lasts 29 s of game time: 1500 frames stay inside it.
BENCHMARK_CAPTURE(frame, Opening_level0, 0, Phase::Opening)->Iterations(1500);
BENCHMARK_CAPTURE(frame, Driving_level3, 3, Phase::Driving);
// The props beside the roads and the levels' edges stand in the physics world: the ring road
// and the valley have the most of them.
BENCHMARK_CAPTURE(frame, Driving_level2, 2, Phase::Driving);
BENCHMARK_CAPTURE(frame, Driving_level4, 4, Phase::Driving);
// The harbour district has the most roads and the most civilian cars driving about.
BENCHMARK_CAPTURE(frame, Traffic_level0, 0, Phase::Driving);
BENCHMARK_CAPTURE(frame, Chase_level2, 2, Phase::Chase);
BENCHMARK_CAPTURE(frame, Fight_level1, 1, Phase::Fight);
BENCHMARK_CAPTURE(frame, Fight_level0, 0, Phase::Fight);
BENCHMARK_CAPTURE(frame, Paused_level4, 4, Phase::Paused);
BENCHMARK_CAPTURE(frame, Completed_level3, 3, Phase::Completed);

}  // namespace
}  // namespace bl::bench
