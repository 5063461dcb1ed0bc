#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "audio/SoundClip.h"

namespace bl {

class Limiter;
class SdlMixerPort;
class SoundBank;
class SoundPlayer;
class World;

// The game's sound output: SDL2_mixer's device, opened at start and closed at the end. With
// no audio device the game goes on silent; the mixer says so once through `report`.
class Mixer {
public:
    using Report = std::function<void(const std::string&)>;

    explicit Mixer(Report report);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    bool isOpen() const { return open_; }
    // The format the device plays (what it was opened with, or what it gave instead).
    PcmFormat format() const { return format_; }

    // Makes the game's sounds in the device's format from `<dataDir>/sounds/`; a sound that
    // cannot be made is reported and left out. Nothing plays before.
    void loadSounds(const std::filesystem::path& dataDir);
    // Once a drawn frame, after the world's step: the channels follow the scene's sources.
    void play(World& world);

private:
    Report report_;
    bool open_ = false;
    bool audioInit_ = false;
    PcmFormat format_;
    std::unique_ptr<Limiter> limiter_;  // on the master mix
    std::unique_ptr<SoundBank> bank_;
    std::unique_ptr<SdlMixerPort> port_;
    std::unique_ptr<SoundPlayer> player_;
};

}  // namespace bl
