#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "driver/Reference.h"
#include "driver/ReferenceLookup.h"
#include "driver/ScriptCommand.h"

namespace bl {

class Autoplay;
class Component;
class GameApp;
class InputRecorder;
struct InputEvent;
class StandIn;
class Transcript;

// Runs a driver script against the app, line by line: the run stops at the first line that
// does not parse or names what does not exist (exit status 2); otherwise the status is 1 when
// an expectation failed, else 0.
//
// After the game asks to quit, the run ends at once (as when the player closes the app);
// later commands that play the game (frames, taps, events) print a `[driver]` notice and do
// nothing, reading the game's state is an error, and `boot` or `restart` start it again.
class ScriptRunner {
public:
    ScriptRunner(GameApp& app, Transcript& transcript, std::ostream& errors);
    ~ScriptRunner();

    int run(std::istream& script);
    // One line of a script; false when the run must stop (the error has been printed).
    bool runLine(const std::string& text, int line);
    int exitStatus() const { return failed_ ? 1 : 0; }
    // How `screenshot FILE` writes the last drawn frame: "" when written, else why not. Runs
    // without a window have none, and the command is an error there.
    void setScreenshot(std::function<std::string(const std::string&)> take) {
        screenshot_ = std::move(take);
    }

    // Writes the run to `recorder` as it goes: the driver lines that act outside the input
    // queue, and (through the world) every input event, frame and background / return.
    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    // Playing a recording back: one frame of real duration `dt`, as `frames 1` runs it, and
    // the input and background / return queued before it. False when the run must stop.
    bool replayFrame(double dt);
    void replayEvent(const InputEvent& event);
    void replayAppPause(bool background);

    static constexpr int kErrorStatus = 2;

private:
    // A setting given before boot, applied to each component of the class as it is made.
    struct KeptSetting {
        int line;
        const ClassInfo* cls;
        std::vector<Reference::Step> steps;
        std::string value;
    };

    std::string execute(const ScriptCommand& c);
    std::string boot(const ScriptCommand& c);
    std::string runFrames(long long count);
    std::string get(const ScriptCommand& c);
    std::string set(const ScriptCommand& c);
    std::string expect(const ScriptCommand& c);
    // Prints the world's hash, or with a hash to hold, checks it as expect does.
    void worldHash(const ScriptCommand& c);
    std::string press(const ScriptCommand& c);
    std::string call(const ScriptCommand& c);
    std::string contact(const ScriptCommand& c);
    std::string prefs(const ScriptCommand& c);
    std::string kill(const std::string& ref);
    std::string standInCommand(const std::vector<std::string>& words);
    StandIn* standInFor(const std::string& word) const;
    void applyKeptSettings(Component& component);
    void finishQuit();
    // Whether a recording keeps `text` as a line to run again (else its effect is recorded).
    bool recordsAsCommand(const ScriptCommand& c) const;
    bool reportKeptError();
    // "" when the game can be played now; else the error, or a notice that it has quit.
    std::string needRun(const ScriptCommand& c, bool& ignored);

    ReferenceLookup lookup() const;
    std::optional<Value> readReference(const std::string& text, std::string& error) const;

    GameApp& app_;
    Transcript& transcript_;
    std::ostream& errors_;
    double dt_ = 1.0 / 60.0;
    bool failed_ = false;
    bool everBooted_ = false;
    bool quit_ = false;
    bool releaseAfterNextFrame_ = false;  // a tap's pointer goes up after the next frame
    InputRecorder* recorder_ = nullptr;
    // `autoplay on`: the autoplay plays each frame's controls before the frame runs.
    std::unique_ptr<Autoplay> autoplay_;
    bool autoplayOn_ = false;
    std::vector<KeptSetting> kept_;
    std::string keptError_;  // a kept setting that could not be applied
    int keptErrorLine_ = 0;
    std::function<std::string(const std::string&)> screenshot_;
};

}  // namespace bl
