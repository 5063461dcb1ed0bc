#include "recording/InputRecorder.h"

#include <cstdio>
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
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return out;
}

}  // namespace

InputRecorder::InputRecorder(const std::filesystem::path& file) : file_(file) {}

std::unique_ptr<InputRecorder> InputRecorder::open(const std::filesystem::path& file,
                                                   const Start& start, std::string& error) {
    std::unique_ptr<InputRecorder> r(new InputRecorder(file));
    r->out_.open(file, std::ios::binary | std::ios::trunc);
    if (!r->out_) {
        error = "cannot write the recording " + file.string();
        return nullptr;
    }
    r->write(InputRecording::kMagic);
    r->write("build " + InputRecording::buildId());
    r->write("data " + InputRecording::dataId(start.sceneDir));
    r->write("seed " + std::to_string(start.seed));
    if (start.playerPresent) r->write("player present");
    for (const auto& [key, value] : start.prefs)
        r->write("pref " + std::to_string(value) + " " + oneLine(key));
    return r;
}

InputRecorder::~InputRecorder() {
    finish();
}

void InputRecorder::write(const std::string& line) {
    if (finished_) return;
    checksum_.add(line);
    checksum_.add("\n");
    out_ << line << '\n';
    if (!out_ && !failed_) {
        failed_ = true;
        std::cerr << "bluelight: the recording " << file_.string()
                  << " could not be written; it will not replay\n";
    }
}

std::string InputRecorder::prefix() const {
    return std::to_string(frames_) + " ";
}

void InputRecorder::attach(World& world) {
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
    if (background) out_.flush();
}

void InputRecorder::frame(double dt) {
    write(prefix() + "frame " + exact(dt, 17));
    ++frames_;
}

void InputRecorder::finish() {
    if (finished_) return;
    write("end " + std::to_string(frames_) + " " + checksum_.hex());
    finished_ = true;
    out_.flush();
    if (!out_ && !failed_)
        std::cerr << "bluelight: the recording " << file_.string() << " could not be written\n";
}

}  // namespace bl
