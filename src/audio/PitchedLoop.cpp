/*
 * Plays a clip as an endless loop by moving a fractional read position through its frames. The
 * setters only store a target pitch in an atomic; render reads it once per block and is the only
 * one to move the step and position.
 */
#include "audio/PitchedLoop.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {
constexpr double kGlideSeconds = 0.03;
}

void PitchedLoop::setPitch(float ratio) {
    // NaN would pass through the clamp and spoil the step for good, so a ratio that isn't finite
    // becomes 1.
    target_.store(std::isfinite(ratio) ? std::clamp(ratio, 0.25f, 4.0f) : 1.0f,
                  std::memory_order_relaxed);
}

void PitchedLoop::setSpeed(float metresPerSecond) {
    setPitch(clip_->speedPitch ? clip_->speedPitch->at(metresPerSecond) : 1.0f);
}

void PitchedLoop::render(int16_t* out, std::size_t frames) {
    const std::size_t length = clip_->frames();
    const auto channels = static_cast<std::size_t>(clip_->format.channels);
    if (length == 0) {
        std::fill(out, out + frames * channels, int16_t{0});
        return;
    }
    // Each frame moves the step a fixed share of the way to the target: about 95 % there
    // after the glide time.
    const double approach = 1.0 - std::exp(-3.0 / (kGlideSeconds * clip_->format.sampleRate));
    const int16_t* in = clip_->samples.data();
    const double target = target_.load(std::memory_order_relaxed);
    for (std::size_t f = 0; f < frames; ++f) {
        step_ += (target - step_) * approach;
        const auto i = static_cast<std::size_t>(position_);
        const double frac = position_ - static_cast<double>(i);
        const std::size_t j = i + 1 == length ? 0 : i + 1;  // the loop joins its start
        for (std::size_t c = 0; c < channels; ++c) {
            const double a = in[i * channels + c];
            const double b = in[j * channels + c];
            // Blends the two neighbouring frames: at position 10.25, samples 100 and 200 give 125.
            out[f * channels + c] = static_cast<int16_t>(std::lrint(a + (b - a) * frac));
        }
        position_ += step_;
        // Keeps the fraction past the end, so the loop stays in time: with 100 frames, 101.5
        // becomes 1.5. The remainder also copes with a step longer than a very short clip.
        if (position_ >= static_cast<double>(length))
            position_ = std::fmod(position_, static_cast<double>(length));
    }
}

}  // namespace bl
