#include "frontend/RealTimePace.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace bl {

namespace {

double wallSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

bool RealTimePace::soundToFile() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && std::strcmp(driver, "disk") == 0;
}

void RealTimePace::wait(double realTime) {
    // A restart of the app counts its real time from 0 again.
    if (!started_ || realTime < last_) {
        started_ = true;
        last_ = realTime;
        origin_ = realTime - wallSeconds();
        return;
    }
    last_ = realTime;
    const double now = wallSeconds();
    const double ahead = realTime - origin_ - now;
    if (ahead > 0) {
        SDL_Delay(static_cast<Uint32>(ahead * 1000.0));
    } else {
        // A frame that took longer than its time (a scene load, a busy machine) is not made up
        // by rushing the next ones: each still lasts its own time on the wall clock.
        origin_ = realTime - now;
    }
}

}  // namespace bl
