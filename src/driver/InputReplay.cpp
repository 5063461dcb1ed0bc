#include "driver/InputReplay.h"

#include "driver/ScriptRunner.h"
#include "recording/InputRecording.h"

namespace bl {

int replayRecording(const InputRecording& recording, ScriptRunner& runner) {
    using Kind = InputRecording::Entry::Kind;
    for (const InputRecording::Entry& e : recording.entries) {
        bool goOn = true;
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
        if (!goOn) return ScriptRunner::kErrorStatus;
    }
    return runner.exitStatus();
}

}  // namespace bl
