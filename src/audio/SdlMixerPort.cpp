/*
 * Plays the bank's clips on SDL_mixer channels by wrapping each clip's samples in a chunk once, at
 * construction, and looking that chunk up by the clip's address on every start. Calls that name a
 * channel outside the allocated range are ignored.
 */
#include "audio/SdlMixerPort.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "audio/Limiter.h"
#include "audio/PitchedLoop.h"

namespace bl {

namespace {

// The effect on a channel that plays a pitched loop: its samples are replaced with the loop's
// at the loop's pitch (the channel's volume is applied after, by the mixer).
void renderPitched(int /*channel*/, void* stream, int bytes, void* loop) {
    auto& pitched = *static_cast<PitchedLoop*>(loop);
    const auto frameBytes =
        static_cast<std::size_t>(pitched.clip().format.channels) * sizeof(int16_t);
    // SDL_mixer gives the block size in bytes: with stereo 16-bit samples a frame is 4 bytes, so
    // 4096 bytes ask for 1024 frames.
    pitched.render(static_cast<int16_t*>(stream), static_cast<std::size_t>(bytes) / frameBytes);
}

}  // namespace

SdlMixerPort::SdlMixerPort(const SoundBank& bank) {
    // Passing -1 only asks for the current count, so the channels must already be allocated when
    // the port is made.
    channels_ = Mix_AllocateChannels(-1);
    pitched_.assign(static_cast<std::size_t>(channels_), nullptr);
    for (const std::string& name : bank.names()) {
        const SoundClip* clip = bank.find(name);
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(clip->bytes()),
                                             static_cast<Uint32>(clip->byteCount()));
        if (chunk) chunks_.emplace(clip, chunk);
    }
}

// Channels are halted before their chunks are freed, so the audio thread is no longer reading
// them. Freeing a chunk leaves the samples alone, as they belong to the bank.
SdlMixerPort::~SdlMixerPort() {
    Mix_HaltChannel(-1);
    for (int channel = 0; channel < channels_; ++channel) Mix_UnregisterAllEffects(channel);
    for (auto& [clip, chunk] : chunks_) Mix_FreeChunk(chunk);
}

void SdlMixerPort::start(int channel, const SoundClip& clip, bool loop, PitchedLoop* pitched) {
    auto it = chunks_.find(&clip);
    // A clip whose chunk could not be made has no entry here, so starting it leaves the channel as
    // it was.
    if (it == chunks_.end() || channel < 0 || channel >= channels_) return;
    const auto slot = static_cast<std::size_t>(channel);
    if (pitched_[slot] != pitched) {
        Mix_UnregisterAllEffects(channel);
        if (pitched) Mix_RegisterEffect(channel, &renderPitched, nullptr, pitched);
        pitched_[slot] = pitched;
    }
    Mix_PlayChannel(channel, it->second, loop ? -1 : 0);
}

void SdlMixerPort::stop(int channel) {
    if (channel < 0 || channel >= channels_) return;
    Mix_HaltChannel(channel);
}

// Full volume becomes 1.0 * 0.5 * 128 = 64, and values outside 0..1 are clamped first.
void SdlMixerPort::setVolume(int channel, float volume) {
    if (channel < 0 || channel >= channels_) return;
    // With the headroom the limiter on the master mix gives back.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) *
                                                     Limiter::kHeadroom * MIX_MAX_VOLUME)));
}

// A paused channel still counts as playing, so holding the sound does not make a one-shot look
// finished.
bool SdlMixerPort::busy(int channel) const {
    return channel >= 0 && channel < channels_ && Mix_Playing(channel) != 0;
}

void SdlMixerPort::pauseAll(bool paused) {
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace bl
