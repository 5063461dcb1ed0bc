#pragma once

#include <ostream>

namespace bl {

class InputRecording;
class ScriptRunner;

// Plays a recording back through the script runner: its driver lines run again, its input
// and background / return are queued before the frames they came in, and every frame runs
// with the real duration it had; a recording cut short stops after its last whole frame.
// Returns the run's exit status, as a script's would be (2 when the file is found damaged on
// the way, said on `errors`).
int replayRecording(const InputRecording& recording, ScriptRunner& runner, std::ostream& errors);

}  // namespace bl
