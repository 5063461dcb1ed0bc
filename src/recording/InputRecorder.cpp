/*
 * Turns a run's input into lines of text, each written at the moment it happens. open() checks the
 * place, creates the part file and writes the header; after that the world's listeners, or direct
 * calls, add entries, and finish() closes the list and renames the part file. Every line passes
 * through write(), which also feeds the checksum that the last line carries. The first failure is
 * kept in problem_: it silences later writes and decides in finish() whether the part file is
 * renamed or removed.
 */
#include "recording/InputRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "engine/World.h"

namespace bl {

namespace {

std::string exact(double value, int digits) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

// Floats written so that they read back to the same float.
std::string xy(const InputEvent& e) {
    return exact(e.x, 9) + " " + exact(e.y, 9);
}

// One line per entry: a name with a line break in it would split its line.
std::string oneLine(std::string_view text) {
    std::string out(text);
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would otherwise
    // be negative and turn into '?'.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return out;
}

}  // namespace

InputRecorder::InputRecorder(const std::filesystem::path& file)
    : file_(file), part_(partFile(file)) {}

std::filesystem::path InputRecorder::partFile(const std::filesystem::path& file) {
    std::filesystem::path part = file;
    part += ".part";
    return part;
}

std::string InputRecorder::clash(const std::filesystem::path& file, const Reads& reads) {
    std::error_code ec;
    // Links followed and the names made plain, so that another spelling is the same place.
    auto plain = [&](const std::filesystem::path& path) {
        std::filesystem::path out = std::filesystem::weakly_canonical(path, ec).lexically_normal();
        // A path ending in '/' has an empty last element, which would spoil both the equality test
        // and the walk over elements below.
        return out.filename().empty() ? out.parent_path() : out;
    };
    const std::filesystem::path where = plain(file);
    for (const auto& [what, read] : reads) {
        if (read.empty()) continue;
        const std::filesystem::path place = plain(read);
        // equivalent() also catches a hard link, where two different names are the same file.
        bool same = where == place || std::filesystem::equivalent(file, read, ec);
        // A read folder clashes when all its elements begin the recording's path. With /a/b read,
        // /a/b/run.rec is refused, but /a/bc/run.rec is not, since whole elements are compared and
        // not characters.
        if (!same && std::filesystem::is_directory(place, ec)) {
            const auto [end, _] =
                std::mismatch(place.begin(), place.end(), where.begin(), where.end());
            same = end == place.end();
        }
        if (same)
            return "the recording " + file.string() + " would overwrite " + what +
                   " the run reads (" + read.string() + ")";
    }
    return "";
}

std::unique_ptr<InputRecorder> InputRecorder::open(const std::filesystem::path& file,
                                                   const Start& start, std::string& error,
                                                   const Reads& reads) {
    std::unique_ptr<InputRecorder> r(new InputRecorder(file));
    r->finished_ = true;  // until it is open: nothing to finish, nothing more to say
    // Both names are checked: the part file is written to, and the final name is replaced by the
    // rename in finish().
    for (const auto& place : {file, r->part_}) {
        error = clash(place, reads);
        if (!error.empty()) return nullptr;
    }
    std::error_code ec;
    // Only a regular file is ever replaced: a device or a folder is no place for a recording.
    const auto status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = "cannot write the recording " + file.string() + ": it is not a regular file";
        return nullptr;
    }
    // A part file left by a run that was killed goes; a link there is removed, not followed.
    const auto partStatus = std::filesystem::symlink_status(r->part_, ec);
    if (std::filesystem::is_regular_file(partStatus) || std::filesystem::is_symlink(partStatus))
        std::filesystem::remove(r->part_, ec);
    // O_EXCL makes the open fail if anything still has the part file's name, so nothing that
    // exists is truncated or followed.
    const int fd =
        ::open(r->part_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 || !(r->out_ = ::fdopen(fd, "wb"))) {
        error = "cannot write the recording " + file.string() + " (" + std::strerror(errno) + ")";
        // Closed only after the message is built, because close() may change errno. When fdopen
        // succeeds, the descriptor belongs to out_ and fclose() closes it.
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    // From here on the destructor has a file to finish. This must come before the first write(),
    // which does nothing while finished_ is set.
    r->finished_ = false;
    r->write(InputRecording::kMagic);
    r->write("build " + InputRecording::buildId());
    r->write("data " + InputRecording::dataId(start.sceneDir));
    r->write("seed " + std::to_string(start.seed));
    if (start.playerPresent) r->write("player present");
    for (const auto& [key, value] : start.prefs)
        r->write("pref " + std::to_string(value) + " " + oneLine(key));
    r->flush();
    return r;
}

InputRecorder::~InputRecorder() {
    finish();
}

void InputRecorder::fail(const std::string& why) {
    // Later failures are often only a result of the first, so the first reason is the one
    // reported.
    if (problem_.empty()) problem_ = why;
}

void InputRecorder::write(const std::string& line) {
    if (finished_ || !problem_.empty()) return;
    // The line break is summed as well, just as the reader does it; the two must stay in step or
    // no finished recording would pass.
    checksum_.add(line);
    checksum_.add("\n");
    if (std::fputs(line.c_str(), out_) == EOF || std::fputc('\n', out_) == EOF)
        fail(std::strerror(errno));
}

void InputRecorder::flush() {
    flushedAt_ = std::chrono::steady_clock::now();
    if (problem_.empty() && std::fflush(out_) != 0) fail(std::strerror(errno));
}

std::string InputRecorder::prefix() const {
    // The number is the count of whole frames so far. Input before the first frame gets 0, that
    // frame's own line is also 0, and what follows it gets 1. The reader refuses any other order.
    return std::to_string(frames_) + " ";
}

void InputRecorder::attach(World& world) {
    // The listeners hold a bare pointer to this recorder, so the world must not call them once it
    // is destroyed.
    world.input().setListener([this](const InputEvent& e) { event(e); });
    world.setFrameListener([this](double dt) { frame(dt); });
    world.setAppPauseListener([this](bool background) { appPause(background); });
}

void InputRecorder::command(int line, std::string_view text) {
    write(prefix() + "cmd " + std::to_string(line) + " " + oneLine(text));
}

void InputRecorder::event(const InputEvent& e) {
    using K = InputEvent::Kind;
    std::string what;
    switch (e.kind) {
        case K::PointerDown:
            what = "down";
            break;
        case K::PointerUp:
            what = "up";
            break;
        case K::PointerMove:
            what = "move " + xy(e);
            break;
        case K::PointerPosition:
            what = "at " + xy(e);
            break;
        case K::KeyDown:
        case K::KeyUp:
            what = std::string("key ") + (e.kind == K::KeyDown ? "down " : "up ") + oneLine(e.key);
            break;
        case K::TouchDown:
        case K::TouchMove:
        case K::TouchUp: {
            const char* edge = e.kind == K::TouchDown   ? "down"
                               : e.kind == K::TouchMove ? "move"
                                                        : "up";
            what = std::string("touch ") + edge + " " + std::to_string(e.finger) + " " + xy(e);
            break;
        }
        case K::Tilt:
            what = "tilt " + exact(e.x, 9);
            break;
    }
    write(prefix() + "event " + what);
}

void InputRecorder::appPause(bool background) {
    write(prefix() + "app " + (background ? "background" : "foreground"));
    // The app may be killed in the background: what was recorded so far is on disk.
    if (background) flush();
}

void InputRecorder::frame(double dt) {
    write(prefix() + "frame " + exact(dt, 17));
    // Counted after the line is written, so a frame's line bears the same number as the input that
    // came before it.
    ++frames_;
    // A run that is killed loses at most its last second.
    if (std::chrono::steady_clock::now() - flushedAt_ >= std::chrono::seconds(1)) flush();
}

bool InputRecorder::finish() {
    if (finished_) return problem_.empty();
    // hex() is taken before write() adds this line, so the checksum covers everything above the
    // end line but not the line itself.
    write("end " + std::to_string(frames_) + " " + checksum_.hex());
    flush();
    // Set after the last write, which it would otherwise block; a second call, such as the
    // destructor's, then returns the first result.
    finished_ = true;
    // Closing can still report a failed write, so it comes before the rename that would replace an
    // older recording.
    if (std::fclose(out_) != 0) fail(std::strerror(errno));
    out_ = nullptr;
    std::error_code ec;
    if (problem_.empty() && std::rename(part_.c_str(), file_.c_str()) != 0)
        fail(std::strerror(errno));
    if (problem_.empty()) return true;
    std::filesystem::remove(part_, ec);
    std::cerr << "bluelight: the recording " << file_.string() << " could not be written ("
              << problem_ << ")\n";
    return false;
}

}  // namespace bl
