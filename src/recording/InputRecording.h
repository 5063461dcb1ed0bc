#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Input.h"

namespace bl {

// A recorded run, as read back from its file: everything that reached the game from outside,
// frame by frame, so that the same build plays it again with the same result.
//
// The file is text, one entry a line:
//     bluelight input recording 1
//     build 5f0c2b9e8d7a6143        the program that recorded it (a hash of its executable)
//     data 0e1d2c3b4a596877         its scene files (a hash of their names and contents)
//     seed 1
//     player present                (a person played it in a window: the ad screens wait for them)
//     pref 3 UnlockLevelGamePLay    the preference store as the run found it: value, key
//     0 cmd 4 boot Mainmenu         before frame 0: the driver's line 4 (not input: it runs as is)
//     12 event at 640 400           before frame 12: the pointer is placed (canvas units)
//     12 event down                 ... its button goes down; also: up, move DX DY,
//                                   key down|up NAME, touch down|move|up FINGER X Y,
//                                   tilt DEGREES (the device's left-right lean)
//     40 app background             ... the app goes to the background (or: foreground)
//     12 frame 0.016666666666666666 frame 12 runs, this long in real seconds
//     end 13 9a8b7c6d5e4f3021       the number of frames and a checksum of every line above
class InputRecording {
public:
    struct Entry {
        enum class Kind { Command, Event, AppPause, Frame };
        Kind kind = Kind::Frame;
        uint64_t frame = 0;  // the frame it comes before (Frame: the frame itself)
        int line = 0;        // Command: its line in the script that was recorded
        std::string command;
        InputEvent event;
        bool background = false;
        double dt = 0;
    };

    uint64_t seed = 1;
    bool playerPresent = false;
    std::vector<std::pair<std::string, int32_t>> prefs;
    uint64_t frames = 0;    // the whole frames it plays
    bool cutShort = false;  // no end line (its run was killed): it plays up to its last frame

    // The whole file, checked as it is read, line by line: nullopt with one line saying why
    // when it is empty, damaged or was made by another build or with other scene data. Its
    // entries are not kept (a recording may be as long as a run); play() reads them again.
    static std::optional<InputRecording> read(const std::filesystem::path& file,
                                              const std::filesystem::path& sceneDir,
                                              std::string& error);
    // Each entry in order, read again from the file, up to the last whole frame; stops early
    // when `each` returns false. False with `error` when the file has changed since read().
    bool play(const std::function<bool(const Entry&)>& each, std::string& error) const;

    // A line longer than this, or preferences of more bytes than this, are damage.
    static constexpr std::size_t kMaxLineBytes = 64 << 10;
    static constexpr std::size_t kMaxPrefBytes = 1 << 20;

    static constexpr const char* kMagic = "bluelight input recording 1";

    // What identifies this build and these scene files; the same for the same bytes.
    static std::string buildId();
    static std::string dataId(const std::filesystem::path& sceneDir);

    // The checksum the file's last line carries, over the text before it; 16 hex digits.
    struct Checksum {
        uint64_t value = 0xcbf29ce484222325ull;
        void add(std::string_view text);
        std::string hex() const;
    };
    static std::string hex(uint64_t value);

private:
    std::filesystem::path file_, sceneDir_;
};

}  // namespace bl
