#pragma once

namespace bl {

// Holds a scripted run of frames to the wall clock: a run whose sound is written to a file
// lasts at least each frame's real duration on the wall clock, so the sound lines up with the
// game (a slow frame puts it behind, never the frames after it ahead).
class RealTimePace {
public:
    // Whether the sound device is SDL's disk driver (SDL_AUDIODRIVER=disk).
    static bool soundToFile();
    // Waits until `realTime` seconds of the run have passed on the wall clock since the first
    // call of this run of the app (or since the last frame that was late).
    void wait(double realTime);

private:
    bool started_ = false;
    double origin_ = 0.0;  // realTime minus the wall clock, at the first or last late frame
    double last_ = 0.0;
};

}  // namespace bl
