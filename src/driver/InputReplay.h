#pragma once

namespace bl {

class InputRecording;
class ScriptRunner;

// Plays a recording back through the script runner: its driver lines run again, its input
// and background / return are queued before the frames they came in, and every frame runs
// with the real duration it had. Returns the run's exit status, as a script's would be.
int replayRecording(const InputRecording& recording, ScriptRunner& runner);

}  // namespace bl
