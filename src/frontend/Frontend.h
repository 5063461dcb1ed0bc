#pragma once

#include <memory>
#include <string>

namespace bl {

class GameApp;
class ScriptRunner;

struct PlayOptions {
    std::string recordFile;  // every input of the run, for `bluelight --replay`
    bool autoplay = false;   // the demo: the autoplay plays level after level
};

// The played game: a window, sound, and the game from its splash with the player's own
// preference file. The exit status: 0 when the player closed it, 1 when no window could be had
// or the recording cannot be written.
int playInWindow(const std::string& dataDir, const PlayOptions& options = {});

// A driver script's run made drawn: a window (offscreen when there is no display) in which
// every frame of every boot is drawn, and the script's `screenshot FILE`. The script's output
// stays what it is headless.
class DrawnScript {
public:
    virtual ~DrawnScript() = default;
    // nullptr with the reason when no window or GL context can be had.
    static std::unique_ptr<DrawnScript> attach(GameApp& app, ScriptRunner& runner, int width,
                                               int height, const std::string& dataDir,
                                               std::string& error);
};

}  // namespace bl
