#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "audio/SoundClip.h"

namespace bl {

// A looping clip played at a pitch that may change at any time: the engine hum, whose pitch
// follows the vehicle's speed. The mixer asks it for each block of frames it needs (from an
// effect callback on the channel that loops the hum: the callback overwrites the channel's
// samples with render(), and the channel's volume still applies); the pitch glides to a new
// setting over a few milliseconds, so a jump in speed is heard as a quick rise, not a click.
// setPitch and setSpeed may be called on the game's thread while render runs on the audio
// thread.
class PitchedLoop {
public:
    explicit PitchedLoop(const SoundClip& clip) : clip_(&clip) {}

    void setPitch(float ratio);  // 1 plays the clip as made; kept within 0.25..4
    // The pitch for a speed in metres per second, by the clip's speed curve (1 without one).
    void setSpeed(float metresPerSecond);
    float pitch() const { return target_.load(std::memory_order_relaxed); }
    const SoundClip& clip() const { return *clip_; }

    // Writes `frames` frames in the clip's format to `out` (it replaces, it does not mix).
    void render(int16_t* out, std::size_t frames);

private:
    const SoundClip* clip_;
    double position_ = 0.0;  // in frames of the clip
    double step_ = 1.0;      // frames of the clip per frame out, gliding to target_
    std::atomic<float> target_{1.0f};
};

}  // namespace bl
