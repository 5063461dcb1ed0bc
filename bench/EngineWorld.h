#pragma once

// The synthetic world the engine's benchmarks and the workload command measure: a tree of plain
// objects, some with an update that adds the frame time up, and routines that wait a random
// 0.1 to 5 s again and again.

#include <random>
#include <vector>

#include "engine/Clock.h"
#include "engine/World.h"

namespace bl::bench {

class Accumulate : public Component {
public:
    void update() override { total += Time::deltaTime(); }
    double total = 0;
};

inline uint64_t g_resumes = 0;

inline Routine waitForever(std::mt19937& rng) {
    std::uniform_real_distribution<double> seconds(0.1, 5.0);
    for (;;) {
        co_await wait(seconds(rng));
        ++g_resumes;
    }
}

struct EngineWorld {
    World world;
    std::mt19937 rng{12345};
    std::vector<SceneObject*> objects;

    EngineWorld(int objectCount, int updateCount, int waitCount) {
        objects.reserve(objectCount);
        // A shallow, wide tree: 100 roots with the rest spread under them.
        for (int i = 0; i < objectCount; ++i) {
            SceneObject* parent = i < 100 ? nullptr : objects[static_cast<std::size_t>(i % 100)];
            objects.push_back(&world.createObject("O" + std::to_string(i), parent));
        }
        for (int i = 0; i < updateCount && i < objectCount; ++i)
            objects[static_cast<std::size_t>(i * (objectCount / std::max(updateCount, 1)))]
                ->addComponent<Accumulate>();
        for (int i = 0; i < std::min(objectCount, 100); ++i) world.activate(*objects[i]);
        for (int i = 0; i < waitCount; ++i)
            objects[static_cast<std::size_t>(i % objectCount)]->startRoutine(waitForever(rng));
    }
};

}  // namespace bl::bench
