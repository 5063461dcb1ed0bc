/*
 * Measures the engine's frame step, the start and resumption of routines, and tag lookup, with
 * set-up kept outside the timed loops.
 */
#include <benchmark/benchmark.h>

#include "EngineWorld.h"

namespace bl::bench {
namespace {

void BM_Frame(benchmark::State& state) {
    EngineWorld w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                  static_cast<int>(state.range(2)));
    // 600 steps are 10 s of game time, twice the longest wait of 5 s.
    for (int i = 0; i < 600; ++i) w.world.step(1.0 / 60);  // past the start steps
    for (auto _ : state) w.world.step(1.0 / 60);
}
// The arguments are objects, updating objects and waiting routines; the empty world shows the bare
// cost of a step.
BENCHMARK(BM_Frame)->Args({0, 0, 0})->Args({2000, 200, 1000})->Args({10000, 1000, 1000});

Routine resumeOnce() {
    co_await next_frame();
}

// Start a batch of routines, then one frame resumes each once; the cost per routine.
void BM_RoutineStartAndResume(benchmark::State& state) {
    World world;
    SceneObject& o = world.createObject("O");
    world.activate(o);
    constexpr int kBatch = 1000;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) o.startRoutine(resumeOnce());
        world.step(1.0 / 60);
    }
    // Counting each routine as an item turns the batch time into a rate per routine.
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_RoutineStartAndResume);

void BM_FindWithTag(benchmark::State& state) {
    EngineWorld w(10000, 0, 0);
    // Tags every 50th object, from 0 to 9950.
    for (int i = 0; i < 200; ++i) w.objects[static_cast<std::size_t>(i * 50)]->setTag("Enemy");
    const std::string tag = "Enemy";
    for (auto _ : state) benchmark::DoNotOptimize(w.world.findWithTag(tag));
}
BENCHMARK(BM_FindWithTag);

}  // namespace
}  // namespace bl::bench
