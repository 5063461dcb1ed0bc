/*
 * Scales the summed mix back up and holds it under a ceiling in one pass, without look-ahead: each
 * frame's own peak sets the gain before that frame is written. The gain drops at once, recovers
 * gradually and carries over between calls, so consecutive blocks join smoothly.
 */
#include "audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace bl {

Limiter::Limiter(int sampleRate, int channels, float releaseSeconds)
    : channels_(std::max(channels, 1)),
      release_(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 0.001f) *
                                        static_cast<float>(std::max(sampleRate, 1))))) {}

void Limiter::process(int16_t* samples, std::size_t frames) {
    constexpr float kMakeUp = 1.0f / kHeadroom;
    constexpr float kFull = 32767.0f;
    const auto n = static_cast<std::size_t>(channels_);
    for (std::size_t f = 0; f < frames; ++f) {
        int16_t* frame = samples + f * n;
        float peak = 0;
        for (std::size_t c = 0; c < n; ++c)
            peak = std::max(peak, std::abs(static_cast<float>(frame[c])) * kMakeUp);
        // Linked channels: one gain for the frame keeps the picture where it is.
        const float wanted = peak > kCeiling * kFull ? kCeiling * kFull / peak : 1.0f;
        // A stereo frame peaking at 32767 counts as 65534 after make-up, so wanted is about 0.445
        // and the peak leaves near 29163.
        gain_ = wanted < gain_ ? wanted : gain_ + (wanted - gain_) * release_;
        const float g = kMakeUp * gain_;
        for (std::size_t c = 0; c < n; ++c) {
            const float v = std::clamp(static_cast<float>(frame[c]) * g, -kFull, kFull);
            frame[c] = static_cast<int16_t>(std::lrint(v));
        }
    }
}

}  // namespace bl
