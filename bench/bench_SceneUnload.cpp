#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/SceneSource.h"
#include "engine/World.h"

namespace bl::bench {
namespace {

// "Wide" is a scene of many plain root objects; "Empty" has none.
class WideScenes : public SceneSource {
public:
    explicit WideScenes(int roots) : roots_(roots) {}

    class Scene : public PreparedScene {
    public:
        explicit Scene(int roots) : roots_(roots) {}
        void instantiate(World& world) override {
            for (int i = 0; i < roots_; ++i) world.activate(world.createObject("R"));
        }

    private:
        int roots_;
    };

    std::unique_ptr<PreparedScene> prepare(const std::string& name, std::string&) override {
        return std::make_unique<Scene>(name == "Wide" ? roots_ : 0);
    }

private:
    int roots_;
};

// Unloading a scene of many roots (with one survivor kept among them): the cost of leaving it.
void BM_UnloadWideScene(benchmark::State& state) {
    World world;
    WideScenes scenes(static_cast<int>(state.range(0)));
    world.setSceneSource(&scenes);
    world.createObject("Keeper").setSurvivesSceneChanges();
    for (auto _ : state) {
        state.PauseTiming();
        world.loadSceneNow("Wide");
        state.ResumeTiming();
        world.loadSceneNow("Empty");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnloadWideScene)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Destroying many children of one parent that stays, all in one frame.
void BM_DestroyManyChildrenInOneFrame(benchmark::State& state) {
    World world;
    SceneObject& parent = world.createObject("Parent");
    world.activate(parent);
    std::vector<SceneObject*> children;
    for (auto _ : state) {
        state.PauseTiming();
        children.clear();
        for (int64_t i = 0; i < state.range(0); ++i)
            children.push_back(&world.createObject("C", &parent));
        world.activate(parent);
        state.ResumeTiming();
        for (SceneObject* c : children) world.destroy(*c);
        world.step(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyManyChildrenInOneFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bl::bench
