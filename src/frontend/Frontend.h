#pragma once

#include <functional>
#include <memory>
#include <string>

namespace bl {

class GameApp;
class ScriptRunner;

struct PlayOptions {
    std::string recordFile;  // every input of the run, for `bluelight --replay`
    bool autoplay = false;   // the demo: the autoplay plays level after level
};

// Who is at the screen, told to the ad and consent stand-ins before boot. A person (the desktop
// game, the page): the test ads wait for their taps on the overlay, a rewarded one pays when
// watched to the end, and the consent form asks them, as a phone's first start does. The demo
// has nobody to close a full-screen ad: the stand-in closes each by itself. Each command goes
// to `record` as its script line; a refused one is reported on standard error.
void seatAudience(GameApp& app, bool demo,
                  const std::function<void(const std::string& line)>& record = {});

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
