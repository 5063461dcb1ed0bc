/*
 * Reads a recording back, checks it and hands its entries to a callback in order. RecordingScan
 * does the work in a single pass: nextLine() cuts a line, run() handles the header and the end
 * line, and entry() with readEvent() turn the other lines into entries. read() runs the scan once
 * without a callback, to check the whole file and count its frames; play() opens the file again
 * and runs the same scan with one, so entries are never all held in memory. The build and data ids
 * tie a recording to the program and scene files it was made with. What is accepted here must
 * match what InputRecorder writes.
 */
#include "recording/InputRecording.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <limits>

#include "engine/Clock.h"
#include "engine/ValueText.h"

namespace bl {

namespace {

// A recording is a few bytes a frame; anything near this is not one.
constexpr std::uintmax_t kMaxFileBytes = 512ull << 20;

// Each word is mixed into the result so far, so the order of the words counts. Multiplying carries
// a change only towards the higher bits; the shift brings it back down to the lower ones.
uint64_t mix(uint64_t h, uint64_t word) {
    h ^= word;
    h *= 0x100000001b3ull;
    return h ^ (h >> 29);
}

// A hash of a file's bytes, eight at a time; nullopt when it cannot be read.
std::optional<uint64_t> hashFile(const std::filesystem::path& path, uint64_t h) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<char> buffer(1 << 20);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        std::size_t i = 0;
        for (; i + 8 <= got; i += 8) {
            // memcpy reads the eight bytes without asking for alignment. The word has the
            // machine's own byte order, so the hash depends on that too.
            uint64_t word;
            std::memcpy(&word, buffer.data() + i, 8);
            h = mix(h, word);
        }
        // The buffer's size is a multiple of eight and read() fills it unless the file ends, so
        // single bytes are left over only at the end: 20 bytes make two words and four single
        // bytes.
        for (; i < got; ++i) h = mix(h, static_cast<unsigned char>(buffer[i]));
    }
    // A short last read sets eof; a loop that ended without it met a read error.
    return in.eof() ? std::optional<uint64_t>(h) : std::nullopt;
}

std::optional<double> number(std::string_view text) {
    auto v = ValueText::readNumber(text);
    // Callers narrow the result to float, and converting a value beyond float's range is
    // undefined.
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
    return v;
}

// Splits `text` into its first word and the rest after one space.
std::pair<std::string_view, std::string_view> split(std::string_view text) {
    // Only one space is taken away. "touch down 3" gives "touch" and "down 3", and further spaces
    // stay in the rest, so key names and commands keep theirs.
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return {text, {}};
    return {text.substr(0, space), text.substr(space + 1)};
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    // Two spaces in a row give an empty word: "1  2" becomes "1", "" and "2". Callers that check
    // the number of words thus refuse it. The views point into text and last no longer than it
    // does.
    while (!text.empty()) {
        auto [word, rest] = split(text);
        out.push_back(word);
        text = rest;
    }
    return out;
}

std::optional<InputEvent> readEvent(std::string_view text) {
    using K = InputEvent::Kind;
    InputEvent e;
    auto [what, rest] = split(text);
    // Handled before the rest is cut into words, since a key's name may itself contain spaces.
    if (what == "key") {
        auto [edge, name] = split(rest);
        if ((edge != "down" && edge != "up") || name.empty()) return std::nullopt;
        e.kind = edge == "down" ? K::KeyDown : K::KeyUp;
        e.key = std::string(name);
        return e;
    }
    const auto w = words(rest);
    // Reads w[at] and w[at + 1] unchecked, so callers test the number of words first, to the left
    // of the && that leads here.
    auto xy = [&](std::size_t at) {
        auto x = number(w[at]);
        auto y = number(w[at + 1]);
        if (!x || !y) return false;
        e.x = static_cast<float>(*x);
        e.y = static_cast<float>(*y);
        return true;
    };
    if ((what == "down" || what == "up") && w.empty()) {
        e.kind = what == "down" ? K::PointerDown : K::PointerUp;
        return e;
    }
    if ((what == "move" || what == "at") && w.size() == 2 && xy(0)) {
        e.kind = what == "move" ? K::PointerMove : K::PointerPosition;
        return e;
    }
    if (what == "tilt" && w.size() == 1) {
        auto degrees = number(w[0]);
        if (!degrees) return std::nullopt;
        e.kind = K::Tilt;
        e.x = static_cast<float>(*degrees);
        return e;
    }
    // For "touch down 3 10 20" the words are down, 3, 10 and 20: the edge, the finger, then x and
    // y from index 2.
    if (what == "touch" && w.size() == 4 && xy(2)) {
        auto finger = ValueText::readInteger(w[1]);
        if (!finger || *finger < INT32_MIN || *finger > INT32_MAX) return std::nullopt;
        e.finger = static_cast<int32_t>(*finger);
        if (w[0] == "down")
            e.kind = K::TouchDown;
        else if (w[0] == "move")
            e.kind = K::TouchMove;
        else if (w[0] == "up")
            e.kind = K::TouchUp;
        else
            return std::nullopt;
        return e;
    }
    return std::nullopt;
}

}  // namespace

void InputRecording::Checksum::add(std::string_view text) {
    // Works byte by byte, so adding a text in pieces gives the same value as adding it whole. The
    // unsigned type keeps bytes from 0x80 up from being sign-extended into the upper bits.
    for (unsigned char c : text) value = (value ^ c) * 0x100000001b3ull;
}

std::string InputRecording::Checksum::hex() const {
    return InputRecording::hex(value);
}

std::string InputRecording::hex(uint64_t value) {
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    // Filled from the last digit backwards and always 16 long, so 255 becomes fourteen zeros and
    // "ff". The fixed width lets ids and checksums be compared as text.
    for (int i = 15; i >= 0; --i, value >>= 4)
        out[static_cast<std::size_t>(i)] = digits[value & 15];
    return out;
}

std::string InputRecording::buildId() {
    // The executable's own bytes: a rebuild of other code is another build, and nothing has
    // to remember to bump a number. The headless program and the window's (NAME-window) are
    // one build: both hash the pair, so a run played in the window replays headless. Read
    // once; it takes a few milliseconds.
    static const std::string id = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path self = fs::read_symlink("/proc/self/exe", ec);
        fs::path headless = self, window = self;
        const std::string name = self.filename().string();
        const std::string suffix = "-window";
        // The longer-than test leaves at least one character for the headless name. Run as
        // game-window, the pair is game and game-window; run as game, it is the same pair.
        if (name.size() > suffix.size() && name.ends_with(suffix))
            headless.replace_filename(name.substr(0, name.size() - suffix.size()));
        else
            window.replace_filename(name + suffix);
        // The headless file is hashed first, whichever of the two is running, and its result
        // starts the window's hash. Swapping the order by program would give the pair two ids. If
        // the link can't be read, the running program alone is hashed.
        auto h = hashFile(ec ? fs::path("/proc/self/exe") : headless, 0x9e3779b97f4a7c15ull);
        if (h && !ec && fs::is_regular_file(window, ec)) h = hashFile(window, *h);
        // When a file of the pair can't be hashed, the time this source was compiled stands in as
        // the id.
        return h ? hex(*h) : std::string(__DATE__ " " __TIME__);
    }();
    return id;
}

std::string InputRecording::dataId(const std::filesystem::path& sceneDir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(sceneDir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // A directory lists its files in no set order; unsorted, the same files could give different
    // ids.
    std::sort(files.begin(), files.end());
    uint64_t h = 0x84222325cbf29ce4ull;
    for (const auto& f : files) {
        // The name is hashed along with the contents, so renaming a scene file changes the id.
        for (char c : f.filename().string()) h = mix(h, static_cast<unsigned char>(c));
        // A file that can't be read still changes the hash, through a zero word, instead of
        // dropping out.
        h = hashFile(f, h).value_or(mix(h, 0));
    }
    return hex(h);
}

namespace {

// One pass over a recording's file, line by line, with a memory bound of its own whatever the
// file's size: each entry is checked and handed on, and only the header is kept.
class RecordingScan {
public:
    using Entry = InputRecording::Entry;

    // Holds references only: the stream and the recording must outlive the scan.
    RecordingScan(std::istream& in, InputRecording& out) : in_(in), out_(out) {}

    // Reads and checks the whole file; each entry goes to `each` (stop: it returns false).
    // "" when the file is sound (cut short or not), else why not.
    std::string run(const std::filesystem::path& sceneDir,
                    const std::function<bool(const Entry&)>& each, uint64_t frameLimit);
    // The frames up to the last whole one, and whether the end line was missing.
    uint64_t frames() const { return frames_; }
    bool ended() const { return ended_; }

private:
    // The next whole line (ended by a line break): false at the end of the file or at a last
    // line cut off before its break, which `partial_` then tells.
    bool nextLine();
    std::string fail(const std::string& why) const {
        return "line " + std::to_string(n_) + ": " + why;
    }
    std::string entry(std::string_view first, std::string_view rest, Entry& e);

    std::istream& in_;
    InputRecording& out_;
    // The current line without its break. The views that split() makes of it are good only until
    // the next nextLine().
    std::string text_;
    // Whole lines read so far, which makes it the number of the current line in messages.
    int n_ = 0;
    bool partial_ = false;
    bool tooLong_ = false;
    // Tells a file that ends too early from one with a wrong line, since nextLine() and header()
    // report both as a plain failure.
    bool atEnd_ = false;
    // Frame lines accepted so far, and so also the number that the next entry must bear.
    uint64_t frames_ = 0;
    bool ended_ = false;
};

bool RecordingScan::nextLine() {
    text_.clear();
    // Reads from the stream's buffer directly, so the stream's eof and fail flags are not set;
    // atEnd_ and tooLong_ say why reading stopped.
    std::streambuf& buffer = *in_.rdbuf();
    for (;;) {
        const int c = buffer.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            atEnd_ = true;
            partial_ = !text_.empty();
            return false;
        }
        if (c == '\n') break;
        // Tested before the character is added: a line of exactly kMaxLineBytes passes, and one
        // more byte stops the scan without storing it.
        if (text_.size() >= InputRecording::kMaxLineBytes) {
            tooLong_ = true;
            return false;
        }
        text_.push_back(static_cast<char>(c));
    }
    ++n_;
    return true;
}

std::string RecordingScan::entry(std::string_view first, std::string_view rest, Entry& e) {
    auto frame = ValueText::readInteger(first);
    // The sign is tested before the cast, which would turn a negative number into a huge one.
    if (!frame || *frame < 0 || static_cast<uint64_t>(*frame) != frames_)
        return fail("damaged: frame numbers out of order");
    // run() uses one Entry for all lines, so the fields of the line before must be cleared.
    e = Entry{};
    e.frame = frames_;
    auto [kind, what] = split(rest);
    if (kind == "frame") {
        auto dt = ValueText::readNumber(what);
        // The window caps its frames; a frame of ages would leap the game's clocks.
        if (!dt || !Time::isFrameLength(*dt))
            return fail("damaged: a frame's duration must be above 0 and at most " +
                        std::to_string(static_cast<int>(Time::kMaxFrameSeconds)) + " s");
        e.kind = Entry::Kind::Frame;
        e.dt = *dt;
    } else if (kind == "cmd") {
        auto [line, command] = split(what);
        auto l = ValueText::readInteger(line);
        if (!l || *l < 0 || *l > INT32_MAX) return fail("damaged: expected cmd LINE TEXT");
        e.kind = Entry::Kind::Command;
        e.line = static_cast<int>(*l);
        e.command = std::string(command);
    } else if (kind == "event") {
        auto event = readEvent(what);
        if (!event) return fail("damaged: not an input event: " + std::string(what));
        e.kind = Entry::Kind::Event;
        e.event = std::move(*event);
    } else if (kind == "app" && (what == "background" || what == "foreground")) {
        e.kind = Entry::Kind::AppPause;
        e.background = what == "background";
    } else {
        return fail("damaged: unknown entry " + std::string(kind));
    }
    return "";
}

std::string RecordingScan::run(const std::filesystem::path& sceneDir,
                               const std::function<bool(const Entry&)>& each, uint64_t frameLimit) {
    const std::string cutBeforeFirst = "cut short before its first frame: nothing to replay";
    InputRecording::Checksum checksum;
    // Reads one header line, adds it to the checksum and gives the text after its key word.
    // nullopt means either no whole line or another key; atEnd_ then tells the caller which
    // message fits.
    auto header = [&](const char* key) -> std::optional<std::string> {
        if (!nextLine()) return std::nullopt;
        checksum.add(text_);
        checksum.add("\n");
        auto [word, rest] = split(text_);
        if (word != key) return std::nullopt;
        return std::string(rest);
    };
    if (!nextLine()) {
        if (!partial_ && !tooLong_) return "empty";
        // A recording killed while its first line was being written holds just a beginning of the
        // magic text, and counts as cut short and not as a foreign file.
        if (!tooLong_ && std::string_view(InputRecording::kMagic).starts_with(text_))
            return cutBeforeFirst;
        return "not a recording of this game's input (or of another version of the format)";
    }
    if (text_ != InputRecording::kMagic)
        return "not a recording of this game's input (or of another version of the format)";
    checksum.add(text_);
    checksum.add("\n");
    auto build = header("build");
    if (!build && atEnd_) return cutBeforeFirst;
    if (!build) return fail("damaged: expected the build");
    // Checked before the entries, so a mismatch is reported before the callback has been given
    // anything.
    if (*build != InputRecording::buildId())
        return fail("recorded by another build of the game (" + *build + "; this one is " +
                    InputRecording::buildId() + ")");
    auto data = header("data");
    if (!data && atEnd_) return cutBeforeFirst;
    if (!data) return fail("damaged: expected the scene data's id");
    if (*data != InputRecording::dataId(sceneDir))
        return fail("recorded with other scene files than those in " + sceneDir.string());
    auto seed = header("seed");
    if (!seed && atEnd_) return cutBeforeFirst;
    auto seedValue = seed ? ValueText::readInteger(*seed) : std::nullopt;
    if (!seedValue || *seedValue < 0) return fail("damaged: expected the seed");
    out_.seed = static_cast<uint64_t>(*seedValue);

    bool begun = false;
    std::size_t prefBytes = 0;
    Entry e;
    while (nextLine()) {
        // The loop goes on reading after the end line just to notice whole lines that follow it.
        if (ended_) return fail("damaged: text after the end");
        auto [first, rest] = split(text_);
        if (first == "end") {
            const auto w = words(rest);
            auto count = w.size() == 2 ? ValueText::readInteger(w[0]) : std::nullopt;
            if (!count || *count < 0 || static_cast<uint64_t>(*count) != frames_)
                return fail("damaged: the end does not count the frames above");
            // Compared before anything of the end line is added, as the recorder computes it. When
            // a callback is given, it has already received the entries above by this point.
            if (w[1] != checksum.hex()) return fail("damaged: the checksum does not match");
            ended_ = true;
            continue;
        }
        checksum.add(text_);
        checksum.add("\n");
        if (first == "player") {
            if (rest != "present" || begun || !out_.prefs.empty())
                return fail("damaged: expected player present before the preferences");
            out_.playerPresent = true;
            continue;
        }
        if (first == "pref") {
            if (begun) return fail("damaged: a preference after the run began");
            auto [value, key] = split(rest);
            auto v = ValueText::readInteger(value);
            if (!v || *v < INT32_MIN || *v > INT32_MAX || key.empty())
                return fail("damaged: expected pref VALUE KEY");
            // The size of the pair counts along with the key, so a great many very short keys also
            // reach the limit.
            prefBytes += key.size() + sizeof(std::pair<std::string, int32_t>);
            if (prefBytes > InputRecording::kMaxPrefBytes)
                return fail("damaged: more preferences than a game keeps");
            out_.prefs.emplace_back(std::string(key), static_cast<int32_t>(*v));
            continue;
        }
        // The first line that is no header line starts the run; player and pref lines are refused
        // from then on.
        begun = true;
        const std::string why = entry(first, rest, e);
        if (!why.empty()) return why;
        // Counted before the callback but after entry() set e.frame: the first frame is handed on
        // as frame 0 while frames_ is already 1.
        if (e.kind == Entry::Kind::Frame) ++frames_;
        // A stop asked for by the callback is no error, and the rest of the file stays unchecked.
        if (each && !each(e)) return "";
        // With a limit of 3 the scan ends right after the frame numbered 2, so input recorded
        // after it is not handed on.
        if (e.kind == Entry::Kind::Frame && frames_ >= frameLimit) return "";
    }
    // The line that was too long was never counted in n_, hence the one added.
    if (tooLong_)
        return "line " + std::to_string(n_ + 1) + ": damaged: longer than " +
               std::to_string(InputRecording::kMaxLineBytes) + " bytes";
    if (!ended_ && frames_ == 0) return cutBeforeFirst;
    return "";
}

}  // namespace

std::optional<InputRecording> InputRecording::read(const std::filesystem::path& file,
                                                   const std::filesystem::path& sceneDir,
                                                   std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "not a file that can be read";
        return std::nullopt;
    }
    // On an error file_size() returns the largest possible value, so a file whose size can't be
    // told is refused here as well.
    if (std::filesystem::file_size(file, ec) > kMaxFileBytes) {
        error = "too large for a recording: damaged";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    InputRecording out;
    RecordingScan scan(in, out);
    // With no callback the entries are only checked; out receives the seed, the preferences and
    // the player flag.
    error = scan.run(sceneDir, {}, std::numeric_limits<uint64_t>::max());
    if (!error.empty()) return std::nullopt;
    out.frames = scan.frames();
    out.cutShort = !scan.ended();
    // Kept for play(), which opens the file anew and checks it against the same scene folder.
    out.file_ = file;
    out.sceneDir_ = sceneDir;
    return out;
}

bool InputRecording::play(const std::function<bool(const Entry&)>& each, std::string& error) const {
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    // Takes the header of the second pass, so this recording stays as read() left it.
    InputRecording again;
    RecordingScan scan(in, again);
    bool stopped = false;
    error = scan.run(
        sceneDir_,
        [&](const Entry& e) {
            // Remembered because run() returns no error for a stop either, and the frame count
            // below would then rightly fall short.
            stopped = !each(e);
            return !stopped;
        },
        // A finished recording plays to its end (driver lines may follow the last frame).
        cutShort ? frames : std::numeric_limits<uint64_t>::max());
    // The scan can pass on a file that is sound but no longer the one read() counted; a different
    // number of frames shows it.
    if (error.empty() && !stopped && scan.frames() != frames)
        error = "changed while it was replayed";
    return error.empty();
}

}  // namespace bl
