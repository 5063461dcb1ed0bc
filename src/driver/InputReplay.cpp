/*
 * Feeds the entries of a recording to a ScriptRunner in their recorded order and turns the way
 * playback ended into an exit status.
 */
#include "driver/InputReplay.h"

#include <string>

#include "driver/ScriptRunner.h"
#include "recording/InputRecording.h"

namespace bl {

int replayRecording(const InputRecording& recording, ScriptRunner& runner, std::ostream& errors) {
    using Kind = InputRecording::Entry::Kind;
    // Events and app pauses leave this as it is; a driver line or a frame that returns false stops
    // playback through it, and the status is then the error one even though the recording itself
    // was readable.
    bool goOn = true;
    std::string error;
    const bool read = recording.play(
        [&](const InputRecording::Entry& e) {
            switch (e.kind) {
                case Kind::Command:
                    goOn = runner.runLine(e.command, e.line);
                    break;
                case Kind::Event:
                    runner.replayEvent(e.event);
                    break;
                case Kind::AppPause:
                    runner.replayAppPause(e.background);
                    break;
                case Kind::Frame:
                    goOn = runner.replayFrame(e.dt);
                    break;
            }
            return goOn;
        },
        error);
    if (!read) {
        errors << "bluelight: the recording stopped playing: " << error << '\n';
        return ScriptRunner::kErrorStatus;
    }
    if (!goOn) return ScriptRunner::kErrorStatus;
    return runner.exitStatus();
}

}  // namespace bl
