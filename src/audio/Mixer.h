#pragma once

#include <functional>
#include <string>

namespace bl {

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

private:
    bool open_ = false;
    bool audioInit_ = false;
};

}  // namespace bl
