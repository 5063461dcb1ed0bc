/*
 * Keeps a record, for each world, of the sounds the simulation asks for: play() adds numbered
 * one-shot cues and hold() refreshes the levels of lasting ones. A reader can follow the cues up
 * to lastSerial() through cue() and scale them with heardAt().
 */
#include "fx/SoundCues.h"

#include <algorithm>
#include <cmath>

#include "fx/PerWorld.h"

namespace bl {

namespace {
constexpr std::array<const char*, kSoundCues> kCueClips{"sfx/crash", "sfx/ram",  "sfx/footstep",
                                                        "sfx/radio", "sfx/horn", "sfx/bullet_hit"};
constexpr std::array<const char*, kSoundLoops> kLoopClips{"sfx/tyre_screech", "sfx/scrape"};
constexpr float kNear = 12.0f;    // metres heard at full level
constexpr float kSilent = 70.0f;  // metres past which nothing is heard

// NaN and both infinities become 0, so a broken level is silent rather than full.
float unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

const char* clipOf(SoundCue cue) {
    return kCueClips[static_cast<std::size_t>(cue)];
}

const char* clipOf(SoundLoop loop) {
    return kLoopClips[static_cast<std::size_t>(loop)];
}

void SoundCues::play(SoundCue cue, float volume, const Vec3& position) {
    ++serial_;
    ring_[serial_ % kRing] = CueEvent{cue, unit(volume), position, serial_};
    ++counts_[static_cast<std::size_t>(cue)];
}

void SoundCues::hold(SoundLoop loop, float level, const Vec3& position, double now) {
    Held& h = loops_[static_cast<std::size_t>(loop)];
    level = unit(level);
    // The first holder of a new frame takes it; within a frame the loudest wins.
    if (now > h.stamp || level >= h.level) {
        h.level = level;
        h.at = position;
    }
    h.stamp = now;
}

const CueEvent* SoundCues::cue(uint64_t serial) const {
    // Slots are reused every 32 cues: with serial_ at 40, serials 9 to 40 can be read, while 8 has
    // lost its slot to 40.
    if (serial == 0 || serial > serial_ || serial_ - serial >= kRing) return nullptr;
    return &ring_[serial % kRing];
}

float SoundCues::level(SoundLoop loop, double now) const {
    const Held& h = loops_[static_cast<std::size_t>(loop)];
    return now - h.stamp <= kHoldSeconds ? h.level : 0.0f;
}

float SoundCues::heardAt(const Vec3& position) const {
    const float d = glm::length(position - listener_);
    if (!std::isfinite(d)) return 0.0f;
    if (d <= kNear) return 1.0f;
    // Falls linearly over the 58 m between the two limits: at 41 m it is 1 - 29/58 = 0.5.
    return std::max(0.0f, 1.0f - (d - kNear) / (kSilent - kNear));
}

void SoundCues::clear() {
    *this = SoundCues{};
}

SoundCues& SoundCues::of(World& world) {
    return perWorld<SoundCues>(world);
}

}  // namespace bl
