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
    if (!started_) {
        started_ = true;
        origin_ = realTime - wallSeconds();
        return;
    }
    const double ahead = realTime - origin_ - wallSeconds();
    if (ahead > 0) SDL_Delay(static_cast<Uint32>(ahead * 1000.0));
}

}  // namespace bl
