#pragma once

#include "audio/SoundClip.h"

namespace bl {

class PitchedLoop;

// The channels that the sound player fills: SDL2_mixer's in the game, a recording fake in the
// tests. Channels are numbered from 0; a volume is 0..1.
class MixerPort {
public:
    virtual ~MixerPort() = default;

    virtual int channelCount() const = 0;
    // Starts `clip` on `channel` from its beginning, replacing what played there; with
    // `pitched` the channel's samples are those of the loop, at its pitch, instead.
    virtual void start(int channel, const SoundClip& clip, bool loop,
                       PitchedLoop* pitched = nullptr) = 0;
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, float volume) = 0;
    // Whether anything still sounds there (a one-shot that reached its end does not).
    virtual bool busy(int channel) const = 0;
    // Holds every channel where it is (the app is in the background), or lets them go on.
    virtual void pauseAll(bool paused) = 0;
};

}  // namespace bl
