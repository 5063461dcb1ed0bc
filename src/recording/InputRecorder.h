#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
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
//
// It is written to FILE.part, flushed at least once a second, and renamed to FILE when the
// run finishes: a file that was there stays whole until then, and a run that is killed leaves
// FILE.part, which replays up to its last whole frame.
class InputRecorder {
public:
    struct Start {
        uint64_t seed = 1;
        std::filesystem::path sceneDir;
        std::vector<std::pair<std::string, int32_t>> prefs;  // the store as the run finds it
        bool playerPresent = false;  // a person plays in a window (the ad screens wait for them)
    };
    // What the run reads, each with what it is ("the script"): a recording there, or a link
    // to one, is refused. A folder stands for every file in it.
    using Reads = std::vector<std::pair<std::string, std::filesystem::path>>;

    // nullptr, with `error` (one line), when the file cannot be written, is no regular file or
    // is one of `reads`.
    static std::unique_ptr<InputRecorder> open(const std::filesystem::path& file,
                                               const Start& start, std::string& error,
                                               const Reads& reads = {});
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
    // Writes the last line and puts the file in its place; nothing is written after it. False
    // when the recording could not be written (said once on standard error; FILE.part goes).
    bool finish();
    // Where the recording is written while the run goes on.
    static std::filesystem::path partFile(const std::filesystem::path& file);

    uint64_t frames() const { return frames_; }

private:
    explicit InputRecorder(const std::filesystem::path& file);
    void write(const std::string& line);
    void flush();
    void fail(const std::string& why);
    std::string prefix() const;
    // "" when `file` is none of `reads`, else the refusal.
    static std::string clash(const std::filesystem::path& file, const Reads& reads);

    std::filesystem::path file_, part_;
    std::FILE* out_ = nullptr;
    InputRecording::Checksum checksum_;
    uint64_t frames_ = 0;
    std::chrono::steady_clock::time_point flushedAt_;
    bool finished_ = false;
    std::string problem_;  // the first write that failed, when one did
};

}  // namespace bl
