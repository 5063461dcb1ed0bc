// Loading scenes: the game's largest scene file into the running app, and the load, create and
// destroy cycle of a generated scene of 1000 objects. "Cold" reads and checks the file on every
// load; "warm" is a scene loaded again, whose checked form the source keeps; "read text" is the
// reading and checking alone; "full parser only" is nlohmann-json's parse of the same text.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "assembly/GameApp.h"
#include "assembly/Transcript.h"
#include "engine/Registry.h"
#include "engine/StandIn.h"
#include "engine/World.h"
#include "scene/SceneFile.h"

namespace {

namespace fs = std::filesystem;

fs::path largestScene() {
    fs::path largest;
    std::error_code ec;
    std::uintmax_t size = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(BL_DATA_DIR) / "scenes", ec)) {
        if (entry.path().extension() != ".json" || entry.file_size() <= size) continue;
        size = entry.file_size();
        largest = entry.path();
    }
    return largest;
}

// A data folder of its own with one generated scene "Generated", removed at the end.
struct GeneratedData {
    fs::path dir = fs::temp_directory_path() / "bl_bench_scenes";
    explicit GeneratedData(int objects) {
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "Generated.json") << bl::generateScene(objects);
    }
    ~GeneratedData() { fs::remove_all(dir); }
};

// The scene change of the running game: the scene before it destroyed, the file read and
// checked, its objects made and awake.
void loadLargest(benchmark::State& state, bool cold) {
    const fs::path file = largestScene();
    if (file.empty()) {
        state.SkipWithError("no scene files in data/scenes");
        return;
    }
    std::ostringstream out;
    bl::Transcript transcript(out);
    bl::GameApp app({BL_DATA_DIR, {}, 1}, transcript);
    app.boot(bl::GameApp::kLaunchScene);
    bl::World& world = *app.world();
    const std::string name = file.stem().string();
    bl::JsonSceneSource warm(BL_DATA_DIR);
    for (auto _ : state) {
        bl::JsonSceneSource fresh(BL_DATA_DIR);
        world.setSceneSource(cold ? &fresh : &warm);
        if (!world.loadSceneNow(name)) state.SkipWithError("the scene does not load");
    }
    state.SetLabel(file.filename().string() + ", " + std::to_string(fs::file_size(file)) +
                   " bytes");
}
void BM_LoadLargestSceneCold(benchmark::State& state) {
    loadLargest(state, true);
}
void BM_LoadLargestSceneWarm(benchmark::State& state) {
    loadLargest(state, false);
}
BENCHMARK(BM_LoadLargestSceneCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLargestSceneWarm)->Unit(benchmark::kMillisecond);

void sceneCycle(benchmark::State& state, bool cold) {
    bl::registerGameClasses(bl::Registry::instance());
    GeneratedData data(static_cast<int>(state.range(0)));
    bl::World world;
    bl::JsonSceneSource warm(data.dir);
    for (auto _ : state) {
        bl::JsonSceneSource fresh(data.dir);
        world.setSceneSource(cold ? &fresh : &warm);
        if (!world.loadSceneNow("Generated")) state.SkipWithError("the scene does not load");
    }
    state.SetLabel(std::to_string(fs::file_size(data.dir / "scenes" / "Generated.json")) +
                   " bytes");
}
void BM_SceneCycleCold(benchmark::State& state) {
    sceneCycle(state, true);
}
void BM_SceneCycleWarm(benchmark::State& state) {
    sceneCycle(state, false);
}
BENCHMARK(BM_SceneCycleCold)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneCycleWarm)->Arg(1000)->Unit(benchmark::kMillisecond);

// Reading and checking the generated scene's text alone, without a world: the part of a cold
// cycle that the scene file's reader owns.
void BM_SceneReadText(benchmark::State& state) {
    bl::registerGameClasses(bl::Registry::instance());
    const std::string text = bl::generateScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string error;
        auto blueprint = bl::readSceneText(text, "Generated.json", bl::Registry::instance(), error);
        if (!blueprint) state.SkipWithError("the scene does not read");
        benchmark::DoNotOptimize(blueprint);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SceneReadText)->Arg(1000)->Unit(benchmark::kMillisecond);

// The full JSON parser alone on the same text, building its tree and nothing more: the floor
// of a reader without the quick one, to hold against the whole cold cycle's 2 ms. The reader
// uses it only for a file the quick one turns down, whose messages need its positions.
void BM_SceneTextFullParserOnly(benchmark::State& state) {
    const std::string text = bl::generateScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto tree = nlohmann::json::parse(text.begin(), text.end());
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SceneTextFullParserOnly)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
