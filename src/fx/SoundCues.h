#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/Math.h"

namespace bl {

class World;

// The short sounds the simulation asks for (a crash, a ram, a footstep, a horn) and the held
// ones whose loudness follows it (tyres screeching, metal scraping along a wall). The game
// runs the same with or without anyone to hear: the mixer reads them after the world's step.
enum class SoundCue : uint8_t { Crash, Ram, Footstep, Radio, Horn, BulletHit };
enum class SoundLoop : uint8_t { Screech, Scrape };
constexpr std::size_t kSoundCues = 6;
constexpr std::size_t kSoundLoops = 2;

// The clip that plays a cue or a held sound: "sfx/crash".
const char* clipOf(SoundCue cue);
const char* clipOf(SoundLoop loop);

struct CueEvent {
    SoundCue cue = SoundCue::Crash;
    float volume = 0;  // 0..1, before the distance to the listener
    Vec3 position{0, 0, 0};
    uint64_t serial = 0;  // 1 for the first cue of a run, counting up
};

// A fixed ring of the latest cues and the level of each held sound: nothing is allocated.
class SoundCues {
public:
    static constexpr std::size_t kRing = 32;
    // A held sound lasts this long (real seconds) after it was last held: the physics steps
    // that hold it come at their own pace, and a paused game lets it go.
    static constexpr double kHoldSeconds = 0.1;

    void play(SoundCue cue, float volume, const Vec3& position);
    // Holds `loop` at `level` (0..1) from `position` at real time `now` (the frame's, the same
    // for all its physics steps); the loudest holder of a frame wins.
    void hold(SoundLoop loop, float level, const Vec3& position, double now);

    // The cue with this serial, or nullptr when it was never made or has been overwritten.
    const CueEvent* cue(uint64_t serial) const;
    uint64_t lastSerial() const { return serial_; }
    // A held sound's level at real time `now`, 0 once no one holds it.
    float level(SoundLoop loop, double now) const;
    Vec3 loopPosition(SoundLoop loop) const { return loops_[static_cast<std::size_t>(loop)].at; }
    // How many times each cue was asked for in this run (the driver reads them).
    uint32_t count(SoundCue cue) const { return counts_[static_cast<std::size_t>(cue)]; }

    // Where the player hears from (the camera that shows the game), and how loud a sound at
    // `position` is there: full near, fading to nothing 70 m away.
    void setListener(const Vec3& position) { listener_ = position; }
    float heardAt(const Vec3& position) const;

    void clear();

    // The cues of `world`; a new world (another run) starts with none.
    static SoundCues& of(World& world);

private:
    struct Held {
        float level = 0;
        double stamp = -1e9;  // real time it was last held
        Vec3 at{0, 0, 0};
    };
    std::array<CueEvent, kRing> ring_{};
    uint64_t serial_ = 0;
    std::array<Held, kSoundLoops> loops_{};
    std::array<uint32_t, kSoundCues> counts_{};
    Vec3 listener_{0, 0, 0};
};

}  // namespace bl
