// The radar's picture worked out from the world, as the renderer does once a frame: in level 2's
// chase (the dish with the roads and the suspect) and in a fight on foot (the dots over the
// on-foot HUD's radar), on the real scene file, with the heap allocations of a build.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameplayScene.h"
#include "hud/RadarPicture.h"
#include "packages/shooter/ShooterPlayer.h"

namespace bl::bench {
namespace {

void build(benchmark::State& state, int32_t level, Phase phase, RadarPicture::Face face) {
    GameplayScene scene(level, phase);
    if (!scene.game || !scene.inPhase(phase)) {
        state.SkipWithError("the scene did not reach the phase");
        return;
    }
    if (phase == Phase::Fight) {
        // The officer walked up to the gang, so that every one of them is on the radar.
        auto* officer = scene.world.findFirst<ShooterPlayer>();
        const SceneObject* enemy = scene.world.findWithTag("Enemy");
        if (officer && enemy) officer->object().setPosition(enemy->position() - Vec3(0, 0, 30));
    }
    RadarPicture picture;
    picture.build(scene.world);
    if (picture.face() != face) {
        state.SkipWithError("the radar does not show as it should in this phase");
        return;
    }
    const uint64_t before = allocationCount();
    for (auto _ : state) {
        picture.build(scene.world);
        benchmark::DoNotOptimize(picture.dots().data());
    }
    state.counters["allocs/build"] = benchmark::Counter(
        static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["roads"] = static_cast<double>(picture.roads().size());
    state.counters["dots"] = static_cast<double>(picture.dots().size());
}

BENCHMARK_CAPTURE(build, Chase_level2, 2, Phase::Chase, RadarPicture::Face::Dish);
BENCHMARK_CAPTURE(build, Fight_level3, 3, Phase::Fight, RadarPicture::Face::OnFoot);

}  // namespace
}  // namespace bl::bench
