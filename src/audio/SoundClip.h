#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/SoundDescription.h"

namespace bl {

// The sample format the mixer's device is opened with: 16-bit signed samples at `sampleRate`,
// `channels` interleaved.
struct PcmFormat {
    int sampleRate = 44100;
    int channels = 2;
};

// A sound made at start, ready to hand to the mixer as it is: interleaved 16-bit frames in
// the bank's format. A loop's last frame joins its first without a click.
struct SoundClip {
    std::string name;  // the clip name that AudioSource components use: "sfx/police_siren"
    PcmFormat format;
    std::vector<int16_t> samples;
    bool loop = false;
    std::optional<SpeedPitch> speedPitch;  // set on the engine hum: its pitch at each speed

    std::size_t frames() const {
        return samples.size() / static_cast<std::size_t>(format.channels);
    }
    double seconds() const { return static_cast<double>(frames()) / format.sampleRate; }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(samples.data()); }
    std::size_t byteCount() const { return samples.size() * sizeof(int16_t); }
};

}  // namespace bl
