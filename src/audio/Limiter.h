#pragma once

#include <cstddef>
#include <cstdint>

namespace bl {

// The master mix's limiter. The mixer sums its channels with headroom (each at `kHeadroom` of
// its level), so that a crash over the siren over the music does not saturate the sum; the
// limiter brings the sum back to full level and pulls any peak that would pass the ceiling
// down to it, at once, letting go again smoothly. Nothing that leaves it clips.
class Limiter {
public:
    static constexpr float kHeadroom = 0.5f;
    static constexpr float kCeiling = 0.89f;  // of full scale: about -1 dB

    Limiter(int sampleRate, int channels, float releaseSeconds = 0.2f);

    // Works on `frames` interleaved 16-bit frames in place.
    void process(int16_t* samples, std::size_t frames);
    int channels() const { return channels_; }
    float gain() const { return gain_; }  // 1 when nothing is being held down

private:
    int channels_;
    float release_;  // share of the way back to 1 per frame
    float gain_ = 1.0f;
};

}  // namespace bl
