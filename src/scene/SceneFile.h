#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SceneSource.h"

namespace bl {

class Component;
class Registry;
class SceneBlueprint;
class SceneFileCache;

// The folder of the scene files that `dataDir` names: its `scenes/` when it holds one, else
// `dataDir` itself (a folder of scene files given directly).
std::filesystem::path sceneFolder(const std::filesystem::path& dataDir);

// The game's scenes, read from `<Name>.json` in sceneFolder(dataDir). A scene is loaded whole or
// not at all: prepare() reads and checks the entire file before anything is made. A file read once
// is kept, checked, until it changes on disk, so going back to a scene skips the parse.
class JsonSceneSource : public SceneSource {
public:
    explicit JsonSceneSource(std::filesystem::path dataDir);
    JsonSceneSource(std::filesystem::path dataDir, const Registry& registry);
    ~JsonSceneSource() override;

    // `name` is a plain file stem, matched exactly ("Mainmenu"); nothing else is ever read.
    std::unique_ptr<PreparedScene> prepare(const std::string& name, std::string& error) override;

    // Called for each component of a scene being made, once every field of the scene is
    // filled and before any awake step.
    std::function<void(Component&)> afterFields;

private:
    std::filesystem::path scenesDir_;
    const Registry& registry_;
    std::unique_ptr<SceneFileCache> cache_;
};

// A further check of a scene that has read soundly (what it names outside the scene files):
// the fault's message, or empty.
using SceneCheck = std::function<std::string(const SceneBlueprint&, const std::string& label)>;

// Reads and checks every scene file in sceneFolder(dataDir), in name order (each also with
// `more` when given), and that a file is there for each of `gameScenes` (the scenes the game's
// code loads) and for each scene the data asks for (through operations that load scenes, bound
// to its buttons). The first broken file's fault; else one line for each missing scene; empty
// when the data is sound.
std::string checkSceneFiles(const std::filesystem::path& dataDir,
                            const std::vector<std::string>& gameScenes = {},
                            const SceneCheck& more = {});

// Reads and checks one scene file's text: nullptr with `error` at the first fault. `label`
// names the file in messages.
std::shared_ptr<const SceneBlueprint> readSceneText(std::string_view text, const std::string& label,
                                                    const Registry& registry, std::string& error);

// A scene of `objects` objects (groups of ten under roots, with widgets and button bindings
// to each other), as scene file text: the workload of the load benchmarks. Its classes are the
// engine's widgets: a program that does not register the game's classes registers them with
// registerWidgetsOnce() (the game's registration adds them too, so never call both).
std::string generateScene(int objects);
void registerWidgetsOnce(Registry& registry);

// Loads the scene file at `sceneFile` into a world of its own `cycles` times, each load
// replacing the last, and destroys it at the end: the mean time of one load, create and destroy
// cycle in microseconds; negative when the file does not load (the error line is logged).
double sceneCycleMicros(const std::filesystem::path& sceneFile, int cycles);

}  // namespace bl
