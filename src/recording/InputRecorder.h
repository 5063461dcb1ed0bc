#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recording/InputRecording.h"

namespace bl {

class World;

// Writes a run's input to a file as it happens (format: InputRecording.h), so that
// `bluelight --replay FILE` plays the run again. Use:
//     auto recorder = InputRecorder::open(file, {seed, sceneDir, store.entries()}, error);
//     recorder->command(0, "boot");      // what starts the run, as a driver line
//     recorder->attach(world);           // after each boot: input, frames, background/return
//     ...                                // the world steps; everything is written by itself
//     recorder->finish();                // or let it go: the destructor finishes it
class InputRecorder {
public:
    struct Start {
        uint64_t seed = 1;
        std::filesystem::path sceneDir;
        std::vector<std::pair<std::string, int32_t>> prefs;  // the store as the run finds it
        bool playerPresent = false;  // a person plays in a window (the ad screens wait for them)
    };

    // nullptr, with `error`, when the file cannot be written.
    static std::unique_ptr<InputRecorder> open(const std::filesystem::path& file,
                                               const Start& start, std::string& error);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Listens to `world`: every queued input event, every frame, every background / return.
    void attach(World& world);
    // A driver line that acts on the game outside the input queue (boot, press, set, ...),
    // replayed as it is; `line` is its line in the script.
    void command(int line, std::string_view text);
    void event(const InputEvent& e);
    void appPause(bool background);
    void frame(double dt);
    // Writes the last line; nothing is written after it.
    void finish();

    uint64_t frames() const { return frames_; }

private:
    explicit InputRecorder(const std::filesystem::path& file);
    void write(const std::string& line);
    std::string prefix() const;

    std::filesystem::path file_;
    std::ofstream out_;
    InputRecording::Checksum checksum_;
    uint64_t frames_ = 0;
    bool finished_ = false;
    bool failed_ = false;
};

}  // namespace bl
