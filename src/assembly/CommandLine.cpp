/*
 * Turns the program's arguments into one run mode with its settings, or into an error message. The
 * parser first loops over the arguments, storing values in the result and noting in local flags
 * which switches appeared. A series of checks then refuses combinations that do not belong
 * together and picks the mode. The order of those checks matters, since later ones rely on what
 * earlier ones have turned away. Two small readers take apart the size and the edge insets, and
 * write their results only when the whole text is valid.
 */
#include "assembly/CommandLine.h"

#include "engine/ValueText.h"

namespace bl {

namespace {

// "WxH" with both within what a window can be.
bool readSize(const std::string& text, int& width, int& height) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto w = ValueText::readInteger(text.substr(0, x));
    auto h = ValueText::readInteger(text.substr(x + 1));
    // Both ends of the range are allowed, so 16x8192 passes and 15x720 does not. The range is
    // tested before the casts to int, and the outputs stay untouched on failure.
    if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

// "L,T,R,B": four whole numbers of points, each 0 to 4096.
bool readInsets(const std::string& text, std::array<int, 4>& out) {
    // Collected in a local array so that a bad third number does not leave the caller with two new
    // insets and two old ones.
    std::array<int, 4> read{};
    std::size_t from = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const std::size_t comma = text.find(',', from);
        // A comma must be missing exactly at the last number. "0,44,0" has none after its third
        // number and fails there; "0,44,0,34,5" still has one after its fourth and fails too.
        if ((comma == std::string::npos) != (i + 1 == read.size())) return false;
        // For the last number comma is npos, so the length is huge and substr stops at the end of
        // the text.
        auto v = ValueText::readInteger(text.substr(from, comma - from));
        if (!v || *v < 0 || *v > 4096) return false;
        read[i] = static_cast<int>(*v);
        from = comma + 1;
    }
    out = read;
    return true;
}

}  // namespace

// Adjacent literals join into one constant string, so the pointer stays valid for the whole run.
// Nothing ties the text to parse: a new option or a changed range there has to be written here as
// well.
const char* CommandLine::usage() {
    return "usage: bluelight --headless --script FILE [--prefs PATH] [--data DIR] [--seed N]\n"
           "                 [--size WxH] [--safe-area L,T,R,B]\n"
           "       bluelight --window --script FILE [--size WxH] [--safe-area L,T,R,B]\n"
           "                 [--prefs PATH] [--data DIR] [--seed N]\n"
           "       bluelight --check-data [--data DIR]\n"
           "       bluelight --replay FILE [--data DIR]\n"
           "       bluelight [--record FILE] [--data DIR]\n"
           "       bluelight --autoplay [--data DIR]\n"
           "\n"
           "(no arguments) play the game in a window (F11: full screen)\n"
           "--headless     run a driver script without a window, frame by frame\n"
           "--window       run a driver script against the drawn game: every frame is drawn\n"
           "               (offscreen when there is no display); the output is the headless one\n"
           "--size WxH     the window's size (default 1280x720); the canvas is 720 high and as\n"
           "               wide as its shape, headless too\n"
           "--safe-area L,T,R,B  the points of the window's left, top, right and bottom edges\n"
           "               that the device covers (a notch, a gesture bar; default none)\n"
           "--check-data   check every scene file and the models, sprites and fonts they name\n"
           "--data DIR     the folder of the scene files, or a folder that holds scenes/\n"
           "               (default: the game's own)\n"
           "--record FILE  (the game in a window, or --headless) every input of the run with its\n"
           "               frame and frame time, for --replay FILE to play back headless: same\n"
           "               build, same result (written to FILE.part until the run ends)\n"
           "--autoplay     the game in a window played by the autoplay, level after level (Esc\n"
           "               leaves)\n"
           "\n"
           "Script commands, one a line; # starts a comment (docs/automation.md: every command,\n"
           "reference, property, printed line and exit status):\n"
           "  boot [SCENE]                  start the app at SCENE (default: the splash)\n"
           "  restart [SCENE]               end the run as the player would, then boot again\n"
           "  frames N                      run N frames\n"
           "  seconds S                     run ceil(S / dt) frames\n"
           "  dt S                          the real duration of each following frame (1/60)\n"
           "  press REF                     tap the button REF between frames\n"
           "  call CLASS.OP [INT]           run a public operation of a component\n"
           "  trigger SELF OTHER            trigger entry at the next physics step\n"
           "  collide SELF OTHER            collision begin at the next physics step\n"
           "  pointer down|up|move DX DY    the primary pointer in the next frame\n"
           "  kill REF                      a lethal hit on the on-foot player or an enemy\n"
           "  background                    the app goes to the background\n"
           "  foreground                    the app comes back\n"
           "  network on|off                whether the device has a network\n"
           "  get REF                       print REF = VALUE\n"
           "  set REF VALUE                 write a field or property (CLASS.FIELD before boot)\n"
           "  expect REF VALUE|@REF2        print ok line N or FAIL line N: ...\n"
           "  expect-log info|error TEXT    a later log line matches TEXT (* for any run)\n"
           "  prefs [KEY VALUE]             write an integer preference, or print them all\n"
           "  ads FORMAT fill|nofill|latency S|expire, ads init-latency S, ads autoclose S|off\n"
           "  ad close|reward [TYPE AMOUNT]|fail TEXT|impression|click|paid MICROS CODE\n"
           "  consent update ok|update error TEXT|form none|form shown|form error TEXT\n"
           "  crash status NAME             (before boot) the crash SDK's dependency status\n"
           "  worldhash [H]                 print the hash of the whole world state, or check it\n"
           "References: CLASS, CLASS.FIELD[I].SUB, REF.length, CLASS::FIELD, tag:NAME, /A/B/C,\n"
           "count:CLASS, pref:KEY, new:TAG, timescale, scene, time, realtime, frame, controlmode;\n"
           "properties REF.active, activeInHierarchy, tag, name, position, euler, child[N],\n"
           "sprite, fill, text, interactable, volume, playing, kinematic, drag, freezeRotation,\n"
           "engineRunning, controllerEnabled, aiEnabled, enabled.\n"
           "Exit status: 0 every expect passed, 1 some failed, 2 a line that does not parse or\n"
           "names what does not exist (error: line N: ... on standard error).\n"
           "\n"
           "Script commands of the played game (docs/driving.md, docs/shooter.md):\n"
           "  tap X Y                       press and release at a point of the canvas\n"
           "  key NAME down|up              a key the game reads, by its SDL name: Up Down Left\n"
           "                                Right W A S D (drive, walk), Space (brake), Left\n"
           "                                Shift, Right Shift (run), R (reload), Escape, E, Q\n"
           "                                (the buttons that name them)\n"
           "  drive THROTTLE STEER [BRAKE]  hold the vehicle controls from the next frame until\n"
           "                                the next drive (-1..1, STEER > 0 right, BRAKE 0..1)\n"
           "  move X Z                      hold the on-foot movement: X right, Z forward (-1..1)\n"
           "  aim REF                       turn the on-foot player to face REF at once\n"
           "  fire on|off                   hold or release the on-foot player's trigger\n"
           "  screenshot FILE               (--window) write the last drawn frame as a PNG\n"
           "  autoplay on|off               the autoplay plays the level from the next frame\n"
           "Properties: REF.velocity (a body's, m/s), REF.health (0 when dead), REF.rect (a UI\n"
           "object's (x, y, w, h) on the canvas), REF.drawn (whether the canvas draws it now).\n";
}

// Returns false with the reason in error. Values go into out as they are read, so after a failure
// it may be partly filled and should not be used. Fields that no argument names keep what the
// caller put there, and a repeated option keeps its last value: --seed 1 --seed 2 gives 2.
bool CommandLine::parse(const std::vector<std::string>& args, CommandLine& out,
                        std::string& error) {
    bool headless = false, window = false, checkData = false, haveSeed = false, haveSize = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the value and moves i onto it, so that the loop does not read
        // it again as an option: for --data DIR at index 0, i becomes 1 and the loop goes on at 2.
        // An empty value is refused, which lets the checks below use empty() to mean that the
        // option was not given.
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
        } else if (arg == "--window") {
            window = true;
        } else if (arg == "--size") {
            std::string text;
            if (!value(text)) return false;
            if (!readSize(text, out.width, out.height)) {
                error = "--size takes WIDTHxHEIGHT, each 16 to 8192: " + text;
                return false;
            }
            haveSize = true;
        } else if (arg == "--safe-area") {
            std::string text;
            if (!value(text)) return false;
            if (!readInsets(text, out.safeArea)) {
                error = "--safe-area takes LEFT,TOP,RIGHT,BOTTOM, each 0 to 4096: " + text;
                return false;
            }
            // Shares the flag of --size, because the checks below put the same limits on both
            // options.
            haveSize = true;
        } else if (arg == "--check-data") {
            checkData = true;
        } else if (arg == "--help" || arg == "-h") {
            // Help wins at once: later arguments are not read and the combination checks do not
            // run. An argument before it that does not parse has already ended the call with an
            // error.
            out.mode = Mode::Help;
            return true;
        } else if (arg == "--script") {
            if (!value(out.script)) return false;
        } else if (arg == "--prefs") {
            if (!value(out.prefsFile)) return false;
        } else if (arg == "--data") {
            if (!value(out.dataDir)) return false;
        } else if (arg == "--autoplay") {
            out.autoplay = true;
        } else if (arg == "--record") {
            if (!value(out.recordFile)) return false;
        } else if (arg == "--replay") {
            if (!value(out.replayFile)) return false;
        } else if (arg == "--seed") {
            std::string text;
            if (!value(text)) return false;
            auto seed = ValueText::readInteger(text);
            // The sign is tested before the cast to unsigned, where -1 would turn into a huge
            // seed.
            if (!seed || *seed < 0) {
                error = "--seed takes a whole number, 0 or more: " + text;
                return false;
            }
            out.seed = static_cast<uint64_t>(*seed);
            // Zero is a valid seed, so the value alone cannot tell whether the option was given.
            haveSeed = true;
        } else {
            error = "unknown argument: " + arg;
            return false;
        }
    }
    // Testing the pairs also covers all three together. From here on at most one of the flags is
    // set.
    if ((headless && checkData) || (window && checkData) || (headless && window)) {
        error = "--headless, --window and --check-data are separate runs";
        return false;
    }
    // This also turns away a size given with --replay, --check-data, --autoplay or plain play,
    // which is why the branches for those modes do not test haveSize.
    if (haveSize && !window && !headless) {
        error = "--size and --safe-area are for --headless and --window runs";
        return false;
    }
    if (haveSize && !out.recordFile.empty()) {
        // A replay plays at the game's own shape: taps would land elsewhere.
        error = "--size and --safe-area are not recorded: a run with them cannot be --record-ed";
        return false;
    }
    // Handled before the script rules below, since a replay needs no --script and leaves here with
    // its mode set.
    if (!out.replayFile.empty()) {
        // A replay is a run of its own: its seed, preferences and input are the recording's.
        if (headless || window || checkData || !out.script.empty() || !out.prefsFile.empty() ||
            haveSeed || !out.recordFile.empty()) {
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
        // The seed is tested by its flag and the two files by their text, so even --seed 0 is
        // refused here.
        if (!out.script.empty() || !out.prefsFile.empty() || haveSeed) {
            error = "--check-data takes only --data";
            return false;
        }
        out.mode = Mode::CheckData;
        return true;
    }
    // A script, preferences file or seed beside --autoplay passes this test and is refused by the
    // last check below.
    if (out.autoplay && (headless || window || checkData || !out.recordFile.empty())) {
        // A demo is watched, not recorded: the autoplay holds controls outside the input queue.
        error = "--autoplay is the demo in a window and takes only --data";
        return false;
    }
    if (headless || window) {
        // Both scripted modes share this branch. The script is required because it is what drives
        // the run, and the message names the switch that was given.
        if (out.script.empty()) {
            error = std::string(headless ? "--headless" : "--window") +
                    " needs --script FILE (- for standard input)";
            return false;
        }
        // The two flags cannot both be set here, so one test is enough to choose the mode.
        out.mode = headless ? Mode::Headless : Mode::Window;
        return true;
    }
    // Neither scripted mode was chosen if this line is reached, so these options would have no
    // effect; an error tells the player instead of dropping them silently.
    if (!out.script.empty() || !out.prefsFile.empty() || haveSeed) {
        error = "--script, --prefs and --seed are for --headless and --window runs";
        return false;
    }
    // What is left is the game in its window, with no arguments at all or with --data, --record or
    // --autoplay. Those do not get modes of their own: the caller tells them apart by the fields
    // of out.
    out.mode = Mode::Desktop;
    return true;
}

}  // namespace bl
