#include "audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "audio/Limiter.h"
#include "audio/SdlMixerPort.h"
#include "audio/SoundBank.h"
#include "audio/SoundPlayer.h"

namespace bl {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kChunkBytes = 1024;  // about 23 ms at 44.1 kHz: short enough for a click
constexpr int kVoices = 24;

// SDL_mixer's last step over the summed channels, on its audio thread.
void limitMix(void* limiter, Uint8* stream, int bytes) {
    auto& l = *static_cast<Limiter*>(limiter);
    const auto frames = static_cast<std::size_t>(bytes) /
                        (static_cast<std::size_t>(l.channels()) * sizeof(int16_t));
    l.process(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace

Mixer::Mixer(Report report) : report_(std::move(report)) {
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
    } else {
        audioInit_ = true;
        int rate = 0, channels = 0;
        Uint16 sampleFormat = 0;
        if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, kChunkBytes) != 0) {
            why = Mix_GetError();
        } else if (Mix_QuerySpec(&rate, &sampleFormat, &channels) == 0 ||
                   sampleFormat != AUDIO_S16SYS) {
            // The clips are 16-bit: a device that took another sample format cannot play them.
            why = "the device does not play 16-bit samples";
            Mix_CloseAudio();
        } else {
            open_ = true;
            format_ = PcmFormat{rate, channels};
            Mix_AllocateChannels(kVoices);
            limiter_ = std::make_unique<Limiter>(rate, channels);
            Mix_SetPostMix(&limitMix, limiter_.get());
        }
    }
    if (!open_ && report_) report_("no sound (" + why + "); the game plays silent");
}

Mixer::~Mixer() {
    // The player stops its channels, the port frees the chunks, then the clips under them go.
    player_.reset();
    port_.reset();
    bank_.reset();
    if (limiter_) Mix_SetPostMix(nullptr, nullptr);
    if (open_) Mix_CloseAudio();
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Mixer::loadSounds(const std::filesystem::path& dataDir) {
    if (!open_ || bank_) return;
    bank_ = std::make_unique<SoundBank>(format_);
    for (const std::string& line : bank_->loadAll(dataDir))
        if (report_) report_(line);
    port_ = std::make_unique<SdlMixerPort>(*bank_);
    player_ = std::make_unique<SoundPlayer>(*port_, *bank_);
}

void Mixer::play(World& world) {
    if (player_) player_->update(world);
}

}  // namespace bl
