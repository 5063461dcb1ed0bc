#include "audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace bl {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kChunkBytes = 1024;  // about 23 ms at 44.1 kHz: short enough for a click
constexpr int kVoices = 16;

}  // namespace

Mixer::Mixer(Report report) {
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
    } else {
        audioInit_ = true;
        if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, kChannels, kChunkBytes) == 0) {
            open_ = true;
            Mix_AllocateChannels(kVoices);
        } else {
            why = Mix_GetError();
        }
    }
    if (!open_ && report) report("no sound (" + why + "); the game plays silent");
}

Mixer::~Mixer() {
    if (open_) Mix_CloseAudio();
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace bl
