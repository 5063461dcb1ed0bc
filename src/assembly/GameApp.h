#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assembly/HeadlessServices.h"

namespace bl {

class Component;
class PhysicsWorld;
class PreferenceStore;
class SceneSource;
class StandIn;
class Transcript;
class World;

// One process of the game as the headless driver runs it: the registry and the stand-ins
// (made once per process), the preference store, and a run of the app from boot to quit or
// restart, with its world.
class GameApp {
public:
    struct Options {
        std::filesystem::path dataDir;
        std::filesystem::path prefsFile;  // empty: a fresh temporary file, removed at the end
        uint64_t seed = 1;
        // The window's shape in points, which each run's canvas follows, and the points of its
        // left, top, right and bottom edges that the device covers.
        int width = 1280, height = 720;
        std::array<int, 4> safeArea{0, 0, 0, 0};
    };

    GameApp(Options options, Transcript& transcript);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Starts a run: a new world, the stand-ins told, `scene` loaded as the first scene.
    // "" when it loaded, else why not (the run has begun all the same).
    std::string boot(const std::string& scene);
    // Ends the run as when the player closes the app: every object, routine, delayed call,
    // static field and package setting goes, and the store reaches its file.
    void endRun();
    // endRun(), the store read back from its file, then boot(scene).
    std::string restart(const std::string& scene);

    bool running() const { return world_ != nullptr; }
    World* world() { return world_.get(); }
    PreferenceStore& store() { return *store_; }
    HeadlessServices& services() { return services_; }
    const std::vector<std::unique_ptr<StandIn>>& standIns() const;
    // A command of the stand-ins (`ads autoclose 3`), as a script would give it: "" when a
    // stand-in took it, else why not.
    std::string standInCommand(const std::vector<std::string>& words);
    const std::filesystem::path& prefsFile() const { return prefsFile_; }

    // Told of every component the scene loader makes, after its scene data and before its
    // on-creation step.
    void setAfterFields(std::function<void(Component&)> hook) { afterFields_ = std::move(hook); }
    // Told of each run's new world before its first scene loads (the window sets its drawing
    // there).
    void setWorldHook(std::function<void(World&)> hook) { worldHook_ = std::move(hook); }

    static constexpr const char* kLaunchScene = "Splash";
    // The launch scene and the scenes the game goes on to: a folder of data holds each.
    static std::vector<std::string> gameScenes() { return {kLaunchScene, "Mainmenu", "Gameplay"}; }

private:
    void openStore();

    Options options_;
    Transcript& transcript_;
    std::filesystem::path prefsFile_;
    std::filesystem::path tempFolder_;  // removed at the end when the store lives there
    std::unique_ptr<PreferenceStore> store_;
    HeadlessServices services_;
    std::unique_ptr<SceneSource> scenes_;
    std::unique_ptr<World> world_;
    std::unique_ptr<PhysicsWorld> physics_;  // goes after the world, whose bodies it runs
    std::function<void(Component&)> afterFields_;
    std::function<void(World&)> worldHook_;
};

}  // namespace bl
