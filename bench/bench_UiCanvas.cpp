// The UI canvas on the real scenes: the draw list the renderer asks for every frame, and the hit
// test of a tap. Neither runs in a headless frame without pointer input.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/StandIn.h"
#include "engine/World.h"
#include "prefs/PreferenceStore.h"
#include "scene/SceneFile.h"
#include "ui/UiCanvas.h"

namespace bl::bench {
namespace {

struct Scene {
    PreferenceStore store{""};
    World world;
    JsonSceneSource source{BL_DATA_DIR};

    explicit Scene(const char* name) {
        registerGameClasses(Registry::instance());
        Log::setSink([](LogLevel, std::string_view) {});
        PreferenceStore::setCurrent(&store);
        world.setSceneSource(&source);
        world.loadSceneNow(name);
        world.step(1.0 / 60.0);
    }
    ~Scene() {
        Log::setSink({});
        PreferenceStore::setCurrent(nullptr);
        Registry::instance().resetStatics();
    }
};

void drawList(benchmark::State& state, const char* sceneName) {
    Scene scene(sceneName);
    std::vector<UiElement> elements;
    for (auto _ : state) {
        scene.world.canvas().elements(elements);
        benchmark::DoNotOptimize(elements.data());
    }
    state.counters["elements"] = static_cast<double>(elements.size());
}
BENCHMARK_CAPTURE(drawList, Mainmenu, "Mainmenu");
BENCHMARK_CAPTURE(drawList, Gameplay, "Gameplay");

void hitTest(benchmark::State& state, const char* sceneName) {
    Scene scene(sceneName);
    for (auto _ : state) benchmark::DoNotOptimize(scene.world.canvas().hit(640, 400));
}
BENCHMARK_CAPTURE(hitTest, Mainmenu, "Mainmenu");
BENCHMARK_CAPTURE(hitTest, Gameplay, "Gameplay");

}  // namespace
}  // namespace bl::bench
