#pragma once

#include <unordered_map>
#include <vector>

#include "audio/MixerPort.h"
#include "audio/SoundBank.h"

struct Mix_Chunk;

namespace bl {

// SDL2_mixer's channels, on an open device: one chunk per clip of the bank, made once over the
// clip's own samples (nothing is copied). The bank must outlive the port.
class SdlMixerPort : public MixerPort {
public:
    explicit SdlMixerPort(const SoundBank& bank);
    ~SdlMixerPort() override;
    SdlMixerPort(const SdlMixerPort&) = delete;
    SdlMixerPort& operator=(const SdlMixerPort&) = delete;

    int channelCount() const override { return channels_; }
    void start(int channel, const SoundClip& clip, bool loop, PitchedLoop* pitched) override;
    void stop(int channel) override;
    void setVolume(int channel, float volume) override;
    bool busy(int channel) const override;
    void pauseAll(bool paused) override;

private:
    int channels_ = 0;
    std::unordered_map<const SoundClip*, Mix_Chunk*> chunks_;
    std::vector<PitchedLoop*> pitched_;  // by channel: the loop its effect renders
};

}  // namespace bl
