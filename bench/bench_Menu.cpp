// One frame of the menu scene, from the real scene file: the main menu (money texts, blink) and
// the garage (the camera's orbit). Counts the heap allocations of the measured frames: a frame
// in the steady state should make none.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/StandIn.h"
#include "engine/World.h"
#include "menu/Mainmenu.h"
#include "menu/PlayerSelectionController.h"
#include "prefs/PreferenceStore.h"
#include "scene/SceneFile.h"
#include "startup/PreferenceKeys.h"

namespace bl::bench {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct MenuScene {
    PreferenceStore store{""};
    World world;
    JsonSceneSource source{BL_DATA_DIR};
    Mainmenu* menu = nullptr;

    explicit MenuScene(bool garage) {
        registerGameClasses(Registry::instance());
        Log::setSink([](LogLevel, std::string_view) {});
        PreferenceStore::setCurrent(&store);
        Mainmenu::_instance = {};
        PlayerSelectionController::_instance = {};
        PlayerSelectionController::currentPlayer = 0;
        writePref(PrefKey::money, 123456);
        writePref(PrefKey::firstTime, 1);
        world.setSceneSource(&source);
        if (!world.loadSceneNow("Mainmenu")) return;
        menu = world.findFirst<Mainmenu>();
        world.step(kFrame);
        if (garage) {
            menu->play();
            // A player's press comes frames after the garage's buttons have started.
            for (int i = 0; i < 10; ++i) world.step(kFrame);
            PlayerSelectionController::Instance()->Next();
        }
        // Past a few blink cycles and the bars' tween: the steady state.
        for (int i = 0; i < 180; ++i) world.step(kFrame);
    }
    ~MenuScene() {
        Log::setSink({});
        PreferenceStore::setCurrent(nullptr);
        Mainmenu::_instance = {};
        PlayerSelectionController::_instance = {};
    }
};

void frame(benchmark::State& state, bool garage) {
    MenuScene scene(garage);
    if (!scene.menu) {
        state.SkipWithError("the Mainmenu scene did not load");
        return;
    }
    const uint64_t before = allocationCount();
    for (auto _ : state) scene.world.step(kFrame);
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}

// The money display alone: four reads of "money" and four texts that stay the same.
void moneyDisplay(benchmark::State& state) {
    MenuScene scene(false);
    if (!scene.menu) {
        state.SkipWithError("the Mainmenu scene did not load");
        return;
    }
    const uint64_t before = allocationCount();
    for (auto _ : state) scene.menu->update();
    state.counters["allocs/call"] = benchmark::Counter(
        static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(frame, MainMenu, false);
BENCHMARK_CAPTURE(frame, Garage, true);
BENCHMARK(moneyDisplay);

}  // namespace
}  // namespace bl::bench
