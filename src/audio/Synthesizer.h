#pragma once

#include <vector>

#include "audio/SoundClip.h"
#include "audio/SoundDescription.h"

namespace bl {

// Turns a description into samples. Every voice is made here: oscillators, envelopes, pitch
// and cutoff sweeps, filters, wobbles. The result is the same on every run and every machine.
class Synthesizer {
public:
    explicit Synthesizer(int sampleRate) : rate_(sampleRate) {}

    // One channel of floating-point samples, nominally within -1..1. A loop is exactly
    // `length` long and periodic: what rings past its end is folded back onto its start.
    std::vector<float> render(const SoundDescription& sound) const;

    // The loudest a made clip may be, of full scale (about -1 dB).
    static constexpr float kClipCeiling = 0.89f;

    // `render` as the mixer's frames: turned down as a whole when its peak passes the
    // ceiling, converted to 16 bits, copied to each of `channels` channels.
    SoundClip make(const SoundDescription& sound, const std::string& name, int channels) const;

private:
    void renderTrack(const Track& track, float volume, std::vector<float>& out) const;
    void renderNote(const Track& track, const Note& note, float volume, uint32_t seed,
                    std::vector<float>& out) const;
    void renderLegato(const Track& track, float volume, std::vector<float>& out) const;

    int rate_;
};

}  // namespace bl
