#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bl {

// What `bluelight` was asked to do:
//   bluelight --headless --script FILE [--prefs PATH] [--data DIR] [--seed N]
//   bluelight --headless --script FILE [--size WxH] [--safe-area L,T,R,B] ...
//   bluelight --window --script FILE [--size WxH] [--safe-area L,T,R,B] [--prefs PATH]
//             [--data DIR] [--seed N]
//   bluelight --check-data [--data DIR]
//   bluelight --replay FILE [--data DIR]
//   bluelight [--record FILE] (the desktop game)
//   bluelight --autoplay      (the desktop game played by the autoplay, level after level)
struct CommandLine {
    enum class Mode { Desktop, Headless, Window, CheckData, Replay, Help };

    Mode mode = Mode::Desktop;
    std::string script;  // "-" for standard input
    std::string prefsFile;
    std::string dataDir;
    std::string recordFile;  // --record: where the run's input is written
    bool autoplay = false;   // --autoplay: the played game's demo, the autoplay at the wheel
    std::string replayFile;  // --replay: the recording to play back
    uint64_t seed = 1;
    int width = 1280;  // --size: the window's size in points, which the canvas follows
    int height = 720;
    // --safe-area: how far the device's safe area lies in from the window's left, top, right
    // and bottom edges, in points.
    std::array<int, 4> safeArea{0, 0, 0, 0};

    // false, with `error` set, when the arguments make no sense.
    static bool parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
    static const char* usage();
};

}  // namespace bl
