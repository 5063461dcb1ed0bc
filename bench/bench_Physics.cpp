// The physics of the busiest level: level 2's chase with every police vehicle and the jeep on
// the road beside the patrol car and the getaway car, and a static city of 2,000 buildings
// (in blocks of ten, as a generator lays them out) around the ring road. A frame of 0.02 s
// holds exactly one physics step; a frame of 1/60 s is a headless frame while driving. Both
// count the frame's heap allocations. The city is made of plain static colliders (each looked
// at now and then in case it moved) or, as a city block makes its buildings, of fixed ones;
// PhysicsStep times the physics step alone, without the frame around it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocationCounter.h"
#include "GameplayScene.h"
#include "packages/physics/Collider.h"
#include "packages/physics/RigidBody.h"
#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/DrivingControls.h"

namespace bl::bench {
namespace {

// Distance from (x, z) to the segment a-b on the ground.
float toSegment(float x, float z, const Vec3& a, const Vec3& b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    float t = len2 > 0 ? ((x - a.x) * dx + (z - a.z) * dz) / len2 : 0;
    t = std::fmin(1.0f, std::fmax(0.0f, t));
    return std::hypot(x - (a.x + t * dx), z - (a.z + t * dz));
}

struct BusiestLevel : GameplayScene {
    int buildings = 0;

    explicit BusiestLevel(bool fixedCity) : GameplayScene(2, Phase::Chase) {
        if (!game) return;
        addCity(2000, fixedCity);
        // Every other vehicle rolls along beside the patrol car.
        float lane = 8;
        for (std::size_t v = 1; v < game->PLAYER.size(); ++v, lane += 6)
            place(*game->PLAYER[v], lane);
    }

    void place(SceneObject& vehicle, float lane) {
        const Vec3 at = game->PLAYER[0]->position() + Vec3(lane, 0, 0);
        vehicle.setPosition(at);
        vehicle.setActive(true);
        vehicle.getComponent<RigidBody>()->velocity = Vec3(0, 0, 12);
    }

    void addCity(int count, bool fixed) {
        SceneObject* level = world.findByPath("/Level2");
        std::vector<Vec3> route;
        route.push_back(game->PLAYER[0]->position());
        for (const auto& w : world.findFirst<AIDriver>()->waypoints) route.push_back(w->position());
        SceneObject* block = nullptr;
        for (int i = 0; buildings < count && i < 100000; ++i) {
            const float x = 1700.0f + static_cast<float>(i % 60) * 22.0f;
            const float z = -300.0f + static_cast<float>(i / 60) * 22.0f;
            bool onRoad = false;
            for (std::size_t r = 0; r < route.size() && !onRoad; ++r)
                onRoad = toSegment(x, z, route[r], route[(r + 1) % route.size()]) < 20.0f;
            if (onRoad) continue;
            if (buildings % 10 == 0) {
                block = &world.createObject("Block" + std::to_string(buildings / 10), level);
                block->setPosition({x, 0, z});
            }
            SceneObject& b = world.createObject("Building", block);
            b.setPosition({x, 0, z});
            auto* collider = b.addComponent<Collider>();
            collider->size = Vec3(12, 20, 12);
            collider->fixedInPlace = fixed;
            world.activate(b);
            ++buildings;
        }
    }
};

// dt 0: the physics step alone.
void busiestFrame(benchmark::State& state, double dt, bool fixedCity) {
    BusiestLevel scene(fixedCity);
    if (!scene.game || !scene.inPhase(Phase::Chase)) {
        state.SkipWithError("the scene did not reach the chase");
        return;
    }
    // Round and round: the patrol car steers a wide circle at full throttle.
    holdDrive({1, 0.15f, 0});
    scene.run(2.0);
    const uint64_t steps = scene.physics.steps();
    const uint64_t before = allocationCount();
    if (dt > 0) {
        for (auto _ : state) scene.world.step(dt);
    } else {
        for (auto _ : state) scene.physics.step(0.02f);
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["steps/frame"] = benchmark::Counter(
        static_cast<double>(scene.physics.steps() - steps), benchmark::Counter::kAvgIterations);
    state.counters["bodies"] = static_cast<double>(scene.physics.bodyCount());
    state.counters["colliders"] = static_cast<double>(scene.physics.colliderCount());
}

BENCHMARK_CAPTURE(busiestFrame, OnePhysicsStep, 0.02, false)->Iterations(3000);
BENCHMARK_CAPTURE(busiestFrame, HeadlessFrameDriving, 1.0 / 60.0, false)->Iterations(3000);
BENCHMARK_CAPTURE(busiestFrame, PhysicsStep, 0.0, false)->Iterations(3000);
BENCHMARK_CAPTURE(busiestFrame, OnePhysicsStep_fixedCity, 0.02, true)->Iterations(3000);
BENCHMARK_CAPTURE(busiestFrame, HeadlessFrameDriving_fixedCity, 1.0 / 60.0, true)->Iterations(3000);
BENCHMARK_CAPTURE(busiestFrame, PhysicsStep_fixedCity, 0.0, true)->Iterations(3000);

}  // namespace
}  // namespace bl::bench
