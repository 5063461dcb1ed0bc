// bluelight: the game. Headless, it plays a driver script frame by frame; with --check-data it
// checks every scene file; otherwise it is the desktop game.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "driver/CommandLine.h"
#include "driver/GameApp.h"
#include "driver/InputRecorder.h"
#include "driver/InputRecording.h"
#include "driver/InputReplay.h"
#include "driver/ScriptRunner.h"
#include "driver/Transcript.h"
#include "physics/StartPointCheck.h"
#include "platform/PreferenceStore.h"
#include "platform/Registry.h"
#include "platform/SceneFile.h"
#include "platform/StandIn.h"

namespace {

int runHeadless(const bl::CommandLine& cl, const std::string& dataDir) {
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
    bl::GameApp app({dataDir, cl.prefsFile, cl.seed}, transcript);
    bl::ScriptRunner runner(app, transcript, std::cerr);
    std::unique_ptr<bl::InputRecorder> recorder;
    if (!cl.recordFile.empty()) {
        std::string error;
        recorder = bl::InputRecorder::open(
            cl.recordFile, {cl.seed, bl::sceneFolder(dataDir), app.store().entries()}, error);
        if (!recorder) {
            std::cerr << "bluelight: " << error << '\n';
            return bl::ScriptRunner::kErrorStatus;
        }
        runner.setRecorder(recorder.get());
    }
    return runner.run(script);
}

int runReplay(const bl::CommandLine& cl, const std::string& dataDir) {
    std::string error;
    auto recording = bl::InputRecording::read(cl.replayFile, bl::sceneFolder(dataDir), error);
    if (!recording) {
        std::cerr << "bluelight: the recording " << cl.replayFile << " is refused: " << error
                  << '\n';
        return bl::ScriptRunner::kErrorStatus;
    }
    bl::Transcript transcript(std::cout);
    bl::GameApp app({dataDir, {}, recording->seed}, transcript);
    for (const auto& [key, value] : recording->prefs) app.store().setInt(key, value);
    bl::ScriptRunner runner(app, transcript, std::cerr);
    const int status = bl::replayRecording(*recording, runner);
    transcript.flush();
    return status;
}

int checkData(const std::string& dataDir) {
    bl::registerGameClasses(bl::Registry::instance());
    std::string error = bl::checkSceneFiles(dataDir, bl::GameApp::gameScenes());
    if (error.empty()) error = bl::checkStartPoints(dataDir);
    if (!error.empty()) {
        std::cerr << error << '\n';
        return 1;
    }
    std::cout << "scene files in " << dataDir << " are sound\n";
    return 0;
}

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
            return runHeadless(cl, dataDir);
        case bl::CommandLine::Mode::Replay:
            return runReplay(cl, dataDir);
        case bl::CommandLine::Mode::Desktop:
            break;
    }
    std::cerr << "bluelight: the desktop build (a window, sound and controls) is not there yet.\n"
                 "To watch the game play its scripted demo headless, run scripts/play;\n"
                 "to drive it yourself: bluelight --headless --script FILE (see --help).\n";
    return 1;
}
