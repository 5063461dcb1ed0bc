/*
 * Turns the program's arguments into a CommandLine with its mode set, or into an error text.
 * parse() works in two stages: the loop stores each option as it comes, in whatever order, and the
 * checks after it refuse options that do not belong together and choose the mode. Those checks
 * learn from empty strings which options were not given, so `out` must come in freshly made.
 * usage() is plain text and has to be kept in step with the loop by hand.
 */
#include "driver/CommandLine.h"

#include "driver/ValueText.h"

namespace bl {

const char* CommandLine::usage() {
    return "usage: bluelight --headless --script FILE [--prefs PATH] [--data DIR] [--seed N]\n"
           "       bluelight --check-data [--data DIR]\n"
           "       bluelight --replay FILE [--data DIR]\n"
           "       bluelight\n"
           "\n"
           "  --data DIR     the folder of the scene files, or a folder that holds scenes/\n"
           "                 (default: the game's own)\n"
           "  --record FILE  (with --headless) write every input of the run, with its frame and\n"
           "                 frame time, for --replay FILE to play back headless: same build,\n"
           "                 same result\n"
           "\n"
           "Script commands of the played game, beside the automation driver's:\n"
           "  tap X Y                       a press at a point of the 1280 x 720 canvas in the\n"
           "                                next frame, released in the frame after, hit-tested\n"
           "                                like a click or a touch\n"
           "  key NAME down|up              a key (an SDL key name: Up, W, Space, Escape, E)\n"
           "                                goes down / up in the next frame\n"
           "  drive THROTTLE STEER [BRAKE]  hold the player's vehicle controls from the next\n"
           "                                frame (-1..1, -1..1 with STEER > 0 to the right,\n"
           "                                0..1) until the next drive\n"
           "  get REF.rect                  a UI object's rectangle on the canvas, (x, y, w, h)\n"
           "  get REF.velocity              a physics body's velocity, (x, y, z) in m/s\n"
           "See docs/driver.md.\n";
}

// Stops at the first problem and returns false with `error` filled. `out` may then hold some of
// the options already, so it is of use only when the result is true.
bool CommandLine::parse(const std::vector<std::string>& args, CommandLine& out,
                        std::string& error) {
    bool headless = false, checkData = false, haveSeed = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves `i` onto the value, so that the loop's own ++i steps past it: with --seed at index
        // 2 it reads index 3, and the next option is looked for at index 4. An empty value is
        // refused because the checks below take an empty string for an option not given.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--check-data") {
            checkData = true;
        } else if (arg == "--help" || arg == "-h") {
            // Help ends the parse at once: the arguments after it are not looked at and the
            // combination checks do not run.
            out.mode = Mode::Help;
            return true;
        } else if (arg == "--script") {
            if (!value(out.script)) return false;
        } else if (arg == "--prefs") {
            if (!value(out.prefsFile)) return false;
        } else if (arg == "--data") {
            if (!value(out.dataDir)) return false;
        } else if (arg == "--record") {
            if (!value(out.recordFile)) return false;
        } else if (arg == "--replay") {
            if (!value(out.replayFile)) return false;
        } else if (arg == "--seed") {
            std::string text;
            if (!value(text)) return false;
            auto seed = ValueText::readInteger(text);
            if (!seed || *seed < 0) {
                error = "--seed takes a whole number, 0 or more: " + text;
                return false;
            }
            out.seed = static_cast<uint64_t>(*seed);
            // 0 is a valid seed, so the number alone cannot tell the checks below whether one was
            // given.
            haveSeed = true;
        } else {
            error = "unknown argument: " + arg;
            return false;
        }
    }
    if (headless && checkData) {
        error = "--headless and --check-data are separate runs";
        return false;
    }
    // Comes before the other modes, so that --headless together with --replay is refused here and
    // not started as a headless run.
    if (!out.replayFile.empty()) {
        // A replay is a run of its own: its seed, preferences and input are the recording's.
        if (headless || checkData || !out.script.empty() || !out.prefsFile.empty() || haveSeed ||
            !out.recordFile.empty()) {
            error = "--replay FILE takes only --data";
            return false;
        }
        out.mode = Mode::Replay;
        return true;
    }
    if (checkData && !out.recordFile.empty()) {
        error = "--check-data takes only --data";
        return false;
    }
    if (checkData) {
        if (!out.script.empty() || !out.prefsFile.empty() || haveSeed) {
            error = "--check-data takes only --data";
            return false;
        }
        out.mode = Mode::CheckData;
        return true;
    }
    if (headless) {
        if (out.script.empty()) {
            error = "--headless needs --script FILE (- for standard input)";
            return false;
        }
        out.mode = Mode::Headless;
        return true;
    }
    if (!out.script.empty() || !out.prefsFile.empty() || haveSeed) {
        error = "--script, --prefs and --seed are for --headless runs";
        return false;
    }
    out.mode = Mode::Desktop;
    return true;
}

}  // namespace bl
