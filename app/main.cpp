// bluelight: the game. Headless, it plays a driver script frame by frame; with --window, the
// same script against the drawn game; with --replay, a recorded run; with --check-data it
// checks every scene file; otherwise it is the game in a window. Built twice on the desktop:
// `bluelight` without the window, which hands the window's runs over, and `bluelight-window`.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "assembly/BuildingCheck.h"
#include "assembly/CommandLine.h"
#include "assembly/ContactHandlerCheck.h"
#include "assembly/GameApp.h"
#include "assembly/Transcript.h"
#include "audio/SoundBank.h"
#include "driver/InputReplay.h"
#include "driver/ScriptRunner.h"
#include "recording/InputRecorder.h"
#include "recording/InputRecording.h"
#ifdef BL_DESKTOP
#include "frontend/ArtCheck.h"
#include "frontend/Frontend.h"
#endif
#include "engine/Registry.h"
#include "engine/StandIn.h"
#include "look/FigureCheck.h"
#include "physics/StartPointCheck.h"
#include "prefs/PreferenceStore.h"
#include "scene/AssetFiles.h"
#include "scene/SceneFile.h"
#include "ui/AdOverlay.h"
#ifdef BL_WINDOW_PROGRAM
#include <unistd.h>
#endif

namespace {

// The folder that holds scenes/, models/, sprites/ and fonts/, whichever folder --data names.
std::string assetFolder(const std::string& dataDir) {
    // The asset root is the parent of whatever folder sceneFolder settles on: a result of
    // data/scenes gives data.
    return bl::sceneFolder(dataDir).parent_path().string();
}

// The files a run reads, which its recording must not overwrite.
std::vector<std::pair<std::string, std::filesystem::path>> runReads(const bl::CommandLine& cl,
                                                                    const std::string& dataDir) {
    return {{"the script", cl.script == "-" ? std::string() : cl.script},
            {"the preference file", cl.prefsFile},
            {"the game's data", assetFolder(dataDir)},
            {"the game's program", "/proc/self/exe"}};
}

// A driver script, headless or (--window) against the drawn game.
int runScript(const bl::CommandLine& cl, const std::string& dataDir) {
    std::ifstream file;
    if (cl.script != "-") {
        file.open(cl.script);
        if (!file) {
            std::cerr << "error: cannot read the script " << cl.script << '\n';
            return bl::ScriptRunner::kErrorStatus;
        }
    }
    std::istream& script = cl.script == "-" ? std::cin : file;
    bl::Transcript transcript(std::cout);
    bl::GameApp app({dataDir, cl.prefsFile, cl.seed, cl.width, cl.height, cl.safeArea}, transcript);
    bl::ScriptRunner runner(app, transcript, std::cerr);
    std::unique_ptr<bl::InputRecorder> recorder;
    if (!cl.recordFile.empty()) {
        std::string error;
        recorder = bl::InputRecorder::open(
            cl.recordFile, {cl.seed, bl::sceneFolder(dataDir), app.store().entries()}, error,
            runReads(cl, dataDir));
        if (!recorder) {
            std::cerr << "bluelight: " << error << '\n';
            return 1;
        }
        runner.setRecorder(recorder.get());
    }
#ifdef BL_DESKTOP
    std::unique_ptr<bl::DrawnScript> drawn;
    if (cl.mode == bl::CommandLine::Mode::Window) {
        std::string error;
        drawn =
            bl::DrawnScript::attach(app, runner, cl.width, cl.height, assetFolder(dataDir), error);
        if (!drawn) {
            std::cerr << "bluelight: " << error << '\n';
            return 1;
        }
    }
#endif
    int status = runner.run(script);
    // The run ends before the window goes: its last frame may still be drawing into it.
    app.endRun();
    // A recording asked for and not written is a failed run.
    if (recorder && !recorder->finish() && status == 0) status = 1;
    return status;
}

int runReplay(const bl::CommandLine& cl, const std::string& dataDir) {
    std::string error;
    auto recording = bl::InputRecording::read(cl.replayFile, bl::sceneFolder(dataDir), error);
    if (!recording) {
        std::cerr << "bluelight: the recording " << cl.replayFile << " is refused: " << error
                  << '\n';
        return bl::ScriptRunner::kErrorStatus;
    }
    if (recording->cutShort)
        std::cerr << "bluelight: the recording " << cl.replayFile
                  << " was cut short (no end line): it plays up to its last whole frame, "
                  << recording->frames << " frames\n";
    bl::Transcript transcript(std::cout);
    bl::GameApp app({dataDir, {}, recording->seed}, transcript);
    for (const auto& [key, value] : recording->prefs) app.store().setInt(key, value);
    bl::AdOverlay::setPlayerPresent(recording->playerPresent);
    bl::ScriptRunner runner(app, transcript, std::cerr);
    const int status = bl::replayRecording(*recording, runner, std::cerr);
    transcript.flush();
    return status;
}

int checkData(const std::string& dataDir) {
    bl::registerGameClasses(bl::Registry::instance());
    const std::string assets = assetFolder(dataDir);
    std::string error = bl::checkSceneFiles(
        dataDir, bl::GameApp::gameScenes(),
        [&](const bl::SceneBlueprint& scene, const std::string& label) {
            std::string fault = bl::AssetFiles::checkSceneAssets(scene, label, assets);
            if (fault.empty()) fault = bl::checkContactHandlers(scene, label);
            return fault;
        });
    if (error.empty()) error = bl::checkStartPoints(dataDir);
    if (error.empty()) error = bl::checkBuildings(dataDir);
    if (error.empty()) error = bl::checkFigures(assets);
    // Every sound description reads soundly, not only those a scene names.
    std::error_code ec;
    if (error.empty() &&
        std::filesystem::is_directory(std::filesystem::path(assets) / "sounds", ec))
        error = bl::checkSoundFiles(assets);
#ifdef BL_DESKTOP
    // Sprites decoded at the size they are drawn, fonts opened: what only the drawn game uses.
    if (error.empty() &&
        std::filesystem::is_directory(std::filesystem::path(assets) / "sprites", ec))
        error = bl::checkArt(dataDir, assets);
#endif
    if (!error.empty()) {
        std::cerr << error << '\n';
        return 1;
    }
    std::cout << "scene files in " << dataDir << " are sound\n";
    return 0;
}

#ifdef BL_WINDOW_PROGRAM
// The window, the drawing and the sound live in a program of their own beside this one, so a
// headless run loads none of their libraries. It takes the same arguments. Its place is this
// program's own folder, never a search of PATH.
int handOverToWindow(char** argv) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto window = self.parent_path() / BL_WINDOW_PROGRAM;
    if (!ec) ::execv(window.c_str(), argv);
    std::cerr << "bluelight: cannot start the window program " << window.string() << ": "
              << std::strerror(ec ? ec.value() : errno) << '\n';
    return 1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bl::CommandLine cl;
    std::string error;
    if (!bl::CommandLine::parse(args, cl, error)) {
        std::cerr << "bluelight: " << error << '\n' << bl::CommandLine::usage();
        return 2;
    }
    const std::string dataDir = cl.dataDir.empty() ? BL_DATA_DIR : cl.dataDir;
    switch (cl.mode) {
        case bl::CommandLine::Mode::Help:
            std::cout << bl::CommandLine::usage();
            return 0;
        case bl::CommandLine::Mode::CheckData:
            return checkData(dataDir);
        case bl::CommandLine::Mode::Headless:
            return runScript(cl, dataDir);
        case bl::CommandLine::Mode::Replay:
            return runReplay(cl, dataDir);
        case bl::CommandLine::Mode::Window:
        case bl::CommandLine::Mode::Desktop:
            break;
    }
#if defined(BL_DESKTOP)
    if (cl.mode == bl::CommandLine::Mode::Window) return runScript(cl, dataDir);
    return bl::playInWindow(assetFolder(dataDir), {cl.recordFile, cl.autoplay});
#elif defined(BL_WINDOW_PROGRAM)
    return handOverToWindow(argv);
#else
    std::cerr << "bluelight: this build has no window (configure with -DBL_DESKTOP=ON).\n"
                 "To watch the game play its scripted demo headless, run scripts/play;\n"
                 "to drive it yourself: bluelight --headless --script FILE (see --help).\n";
    return 1;
#endif
}
