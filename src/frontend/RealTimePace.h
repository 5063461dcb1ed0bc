#pragma once

namespace bl {

// Holds a scripted run of frames to the wall clock: a run whose sound is written to a file
// plays each frame no sooner than its real time since the first, so the sound lines up with
// the game.
class RealTimePace {
public:
    // Whether the sound device is SDL's disk driver (SDL_AUDIODRIVER=disk).
    static bool soundToFile();
    // Waits until `realTime` seconds have passed on the wall clock since the first call (of
    // this run of the app).
    void wait(double realTime);

private:
    bool started_ = false;
    double origin_ = 0.0;  // realTime minus the wall clock at the first call
    double last_ = 0.0;
};

}  // namespace bl
