#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/MixerPort.h"
#include "audio/PitchedLoop.h"
#include "audio/SoundBank.h"
#include "engine/Ref.h"
#include "fx/SoundCues.h"

namespace bl {

class AudioSource;
class Component;
class World;

// Plays what the scene says, once a drawn frame after the world's step: every AudioSource that
// plays, on an object active in the hierarchy, has a channel at its volume (times the master
// volume); a looping one loops, a one-shot sounds again from its start at each play(). A source
// that stops, goes inactive or is destroyed (a scene change destroys the old scene's) loses its
// channel at once. Besides the scene's sources it plays the engine hum of the vehicle the
// player drives, at a pitch that follows its speed, while that engine runs, and the click of
// every button press, and what the simulation asks for (fx/SoundCues): its crashes, rams,
// horns and footsteps once each, louder the nearer they are, and its screeching tyres and
// scraping metal for as long as they are held. While the app is in the background or a
// full-screen ad covers the game everything holds where it is.
//
// Nothing is allocated per frame once the scene's sources have been seen.
class SoundPlayer {
public:
    SoundPlayer(MixerPort& port, const SoundBank& bank);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void update(World& world);
    // Stops every channel: the world is gone.
    void stopAll();

    void setMasterVolume(float volume) { master_ = volume; }

    static constexpr const char* kEngineClip = "sfx/engine_hum";
    static constexpr const char* kClickClip = "sfx/button_click";
    static constexpr float kEngineVolume = 0.45f;
    static constexpr float kClickVolume = 0.6f;

private:
    enum class Owner : uint8_t { None, Source, Engine, Click, Cue, HeldLoop };

    struct Tracked {
        const AudioSource* source = nullptr;
        ObjectId object;
        const SoundClip* clip = nullptr;
        uint32_t plays = 0;  // the source's play count last heard
        int channel = -1;
        bool seen = false;
    };

    struct Channel {
        Owner owner = Owner::None;
        bool loop = false;
        float volume = -1.0f;  // as last set on the port
    };

    void updateSource(const AudioSource& source, Tracked& tracked);
    void updateEngine();
    void updateClicks();
    void updateCues(World& world);
    Tracked& track(const AudioSource& source);
    // A channel free for a new sound (the first unowned one, or one whose one-shot has ended);
    // -1 when every channel sounds.
    int claim(Owner owner, bool loop);
    void release(int& channel);
    void setVolume(int channel, float volume);

    MixerPort& port_;
    const SoundBank& bank_;
    // The world last heard and its frame: another world (or one made where it was, whose frames
    // count from 0 again) starts afresh.
    const World* world_ = nullptr;
    uint64_t frame_ = 0;
    bool background_ = false;  // told by the world at the start of a frame
    bool held_ = false;        // as the port was last told
    std::vector<Channel> channels_;
    std::vector<Tracked> tracked_;
    std::vector<Component*> sources_;  // this frame's, kept to keep its room
    std::size_t cursor_ = 0;           // sources come in the same order each frame
    float master_ = 1.0f;

    const SoundClip* engineClip_ = nullptr;
    std::unique_ptr<PitchedLoop> engineLoop_;
    int engineChannel_ = -1;
    const SoundClip* clickClip_ = nullptr;
    uint64_t presses_ = 0;
    bool pressesKnown_ = false;

    std::array<const SoundClip*, kSoundCues> cueClips_{};
    std::array<const SoundClip*, kSoundLoops> loopClips_{};
    std::array<int, kSoundLoops> loopChannels_{};
    uint64_t cueSerial_ = 0;  // the last cue heard
};

}  // namespace bl
