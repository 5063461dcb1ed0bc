// A drawn frame of the game's views, in an offscreen window at 1280 x 720, and the busiest at a
// tall phone's 2340 x 1080 (Mesa's llvmpipe on a machine without a GPU):
//   Cpu     one frame of the world and the walk that builds its draw lists: no GL at all;
//   Submit  that, plus handing the draws to GL (its own work left to the driver's threads): the
//           renderer's whole frame, the view drawn offscreen, composited, the UI over it;
//   Picture that, plus waiting for the picture to be finished: the frame rate a player sees.
// Counters: the draw calls of a frame and the parts drawn.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assembly/GameApp.h"
#include "assembly/Transcript.h"
#include "driver/ScriptRunner.h"
#include "engine/World.h"
#include "frontend/GameWindow.h"
#include "render/Renderer.h"
#include "render/SceneCollector.h"

namespace bl::bench {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerView = 240;

struct View {
    const char* name;
    std::vector<std::string> script;
};

const View kViews[] = {
    {"menu", {"boot Mainmenu", "frames 2"}},
    // Level 2's opening: the widest view over the most buildings.
    {"level2_opening", {"prefs CurrentLevelGameplay 2", "boot Gameplay", "frames 2"}},
    // Level 2 after its opening: the driving camera behind the car on the ring road.
    {"level2_driving",
     {"prefs CurrentLevelGameplay 2", "boot Gameplay", "frames 1", "press /SkipButton", "frames 60",
      "press /EngineButton", "drive 1 0", "frames 240"}},
    {"level0_street",
     {"prefs CurrentLevelGameplay 0", "boot Gameplay", "frames 1",
      "set /Level0/OpeningCutscene.active false", "frames 1"}},
    // Level 0's traffic on East Quay: the jeep behind two civilian cars, the cranes beyond.
    {"level0_traffic",
     {"prefs CurrentLevelGameplay 0", "boot Gameplay", "frames 1", "press /SkipButton", "frames 60",
      "press /EngineButton", "set /Level0/Jeep.position (446, 0, 437)",
      "set /Level0/Jeep.euler (0, 90, 0)", "drive 0.35 0", "frames 50"}},
    // Level 4 after its opening: the driving camera down the valley between rows of pines.
    {"level4_driving",
     {"prefs CurrentLevelGameplay 4", "boot Gameplay", "frames 1", "press /SkipButton", "frames 60",
      "press /EngineButton", "drive 1 0", "frames 240"}},
    // Level 4's fight at the hideout: the officer on foot, the gang on the on-foot radar.
    {"level4_fight",
     {"prefs CurrentLevelGameplay 4", "boot Gameplay", "frames 1", "press /SkipButton", "frames 60",
      "press /EngineButton", "set /PoliceVehicles/PoliceCar0.position (4480, 0, 760)", "frames 30",
      "trigger /PoliceVehicles/PoliceCar0 /Level4/HideoutTrigger", "frames 155"}},
    // The same fight with four of the gang shot: their falls played, then their bodies lying.
    {"level4_fallen",
     {"prefs CurrentLevelGameplay 4", "boot Gameplay", "frames 1", "press /SkipButton", "frames 60",
      "press /EngineButton", "set /PoliceVehicles/PoliceCar0.position (4480, 0, 760)", "frames 30",
      "trigger /PoliceVehicles/PoliceCar0 /Level4/HideoutTrigger", "frames 155",
      "kill /Level4/HideoutGang/Guard1", "kill /Level4/HideoutGang/Guard2",
      "kill /Level4/HideoutGang/Guard3", "kill /Level4/HideoutGang/Guard4", "frames 2"}},
};

// The game at one of its views, in an offscreen window of its own.
struct DrawnGame {
    std::ostringstream out, errors;
    Transcript transcript{out};
    GameApp app{{BL_DATA_DIR, "", 1}, transcript};
    ScriptRunner runner{app, transcript, errors};
    std::unique_ptr<GameWindow> window;

    DrawnGame(const View& view, int width, int height) {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
        GameWindow::Options options;
        options.window.vsync = false;
        options.window.width = width;
        options.window.height = height;
        options.window.allowUnseen = true;
        options.sound = false;
        options.dataDir = BL_DATA_DIR;
        std::string error;
        window = GameWindow::open(options, error);
        play(view, false);
    }
    // Brings the game to the view: boots it, or restarts it there.
    void play(const View& view, bool again) {
        int line = 0;
        for (std::string text : view.script) {
            if (again && text.rfind("boot", 0) == 0) text = "restart" + text.substr(4);
            runner.runLine(text, ++line);
        }
    }
    ~DrawnGame() { app.endRun(); }
};

void run(benchmark::State& state, const View& view, int stage, int width, int height, float scale,
         Renderer::Antialiasing antialiasing, int shadows) {
    DrawnGame game(view, width, height);
    if (!game.window) {
        state.SkipWithError("no offscreen window");
        return;
    }
    ModelLibrary models(BL_DATA_DIR, {});
    SceneCollector collector(models);
    Renderer& renderer = game.window->renderer();
    renderer.setViewScale(scale);
    renderer.setAntialiasing(antialiasing);
    renderer.setShadows(shadows);
    DrawList list;
    int calls = 0;
    int frames = 0;
    for (auto _ : state) {
        // The view changes as the level plays on (a cutscene ends): back to it every 4 s.
        if (++frames == kFramesPerView) {
            state.PauseTiming();
            game.play(view, true);
            frames = 0;
            state.ResumeTiming();
        }
        World& world = *game.app.world();
        world.step(kFrame);
        if (stage == 0) collector.collect(world, 1280.0f / 720.0f, list);
        if (stage >= 1) {
            renderer.draw(world);
            calls = renderer.lastDrawCalls();
        }
        if (stage >= 2) glFinish();
        benchmark::DoNotOptimize(list.instances.data());
    }
    if (stage >= 1) list = renderer.lastDrawList();
    std::size_t parts = 0;
    for (int s = 0; s < kPrimitiveCount; ++s) parts += list.instanceCount(s);
    state.counters["draws"] = stage >= 1 ? calls : list.drawCalls();
    state.counters["parts"] = static_cast<double>(parts);
    state.counters["culled"] = list.culled;
    if (stage >= 2)
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

void add(const std::string& name, const View& view, int stage, int width, int height, float scale,
         Renderer::Antialiasing antialiasing = Renderer::Antialiasing::Fxaa, int shadows = 1024) {
    benchmark::RegisterBenchmark(
        name.c_str(),
        [&view, stage, width, height, scale, antialiasing, shadows](benchmark::State& state) {
            run(state, view, stage, width, height, scale, antialiasing, shadows);
        })
        ->Unit(benchmark::kMillisecond)
        // The software rasteriser's threads count too: on a busy machine the CPU column (all
        // of the process's threads) says more of the renderer's cost than the wall clock.
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

void registerAll() {
    const char* stages[] = {"Cpu", "Submit", "Picture"};
    for (int stage = 0; stage < 3; ++stage)
        for (const View& view : kViews)
            add(std::string("DrawnFrame/") + stages[stage] + "/" + view.name, view, stage, 1280,
                720, 1.0f);
    // The busiest views on a tall phone's screen, whole and with the view drawn at half size.
    for (const View& view : kViews) {
        std::string name = view.name;
        if (name != "level2_driving" && name != "level4_driving" && name != "level0_traffic")
            continue;
        add("DrawnFrame/Picture2340x1080/" + name, view, 2, 2340, 1080, 1.0f);
        add("DrawnFrame/Picture2340x1080Half/" + name, view, 2, 2340, 1080, 0.5f);
        // A phone's browser at its lowest: 2532 x 1170 pixels, the view at a third of them,
        // neither smoothing nor shadows.
        add("DrawnFrame/PicturePhoneLow/" + name, view, 2, 2532, 1170, 0.34f,
            Renderer::Antialiasing::None, 0);
        // What the edge smoothing costs: none, and multisampled.
        add("DrawnFrame/PictureNoAa/" + name, view, 2, 1280, 720, 1.0f,
            Renderer::Antialiasing::None);
        add("DrawnFrame/PictureMsaa/" + name, view, 2, 1280, 720, 1.0f,
            Renderer::Antialiasing::Msaa);
        // What the sun's shadows cost: none, and a larger map.
        add("DrawnFrame/PictureNoShadows/" + name, view, 2, 1280, 720, 1.0f,
            Renderer::Antialiasing::Fxaa, 0);
        add("DrawnFrame/PictureShadows2048/" + name, view, 2, 1280, 720, 1.0f,
            Renderer::Antialiasing::Fxaa, 2048);
    }
}

const bool registered = (registerAll(), true);

}  // namespace
}  // namespace bl::bench
