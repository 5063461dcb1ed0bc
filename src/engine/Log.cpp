#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace bl {
namespace {

constexpr std::size_t kRecentCapacity = 256;

struct Line {
    LogLevel level;
    std::string text;
};

struct LogState {
    std::mutex mutex;
    std::shared_ptr<const Log::Sink> sink;  // null: the default sink
    std::thread::id mainThread;             // none until setMainThread()
    std::deque<Line> ready;                 // waiting for the sink, in order
    std::vector<Line> queued;               // other threads' lines, waiting for drainQueued()
    int otherThreadWork = 0;                // runAsOtherThread() calls in progress
    bool delivering = false;
    std::deque<std::string> recent;
};

LogState& state() {
    // Never destroyed: threads and static destructors may still log while the process exits.
    static LogState* const instance = new LogState;
    return *instance;
}

std::string_view prefix(LogLevel level) {
    return level == LogLevel::Error ? "[error] " : "[info] ";
}

void defaultSink(LogLevel level, std::string_view text) {
    std::string line(prefix(level));
    line.append(text);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
    // A crash right after the line must not lose it in the buffer.
    std::fflush(stdout);
}

// Hands the ready lines to the sink one by one without holding the lock during the call, so a
// sink may log or take its own locks. Whoever is delivering already also delivers what others
// add meanwhile, which keeps the order and lets a sink's own line follow the current one.
void deliverReady(LogState& s, std::unique_lock<std::mutex>& lock) {
    if (s.delivering) return;
    s.delivering = true;
    while (!s.ready.empty()) {
        Line line = std::move(s.ready.front());
        s.ready.pop_front();
        std::shared_ptr<const Log::Sink> sink = s.sink;
        lock.unlock();
        try {
            if (sink) {
                (*sink)(line.level, line.text);
            } else {
                defaultSink(line.level, line.text);
            }
        } catch (...) {
            // Logging never throws into the caller; the line is lost to this sink only.
        }
        lock.lock();
    }
    s.delivering = false;
}

}  // namespace

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}

void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    std::string formatted(prefix(level));
    formatted.append(text);
    Line line{level, std::string(text)};

    LogState& s = state();
    std::unique_lock lock(s.mutex);
    s.recent.push_back(std::move(formatted));
    if (s.recent.size() > kRecentCapacity) s.recent.pop_front();

    if (s.otherThreadWork > 0 ||
        (s.mainThread != std::thread::id{} && std::this_thread::get_id() != s.mainThread)) {
        s.queued.push_back(std::move(line));
        return;
    }
    s.ready.push_back(std::move(line));
    deliverReady(s, lock);
}

void Log::setSink(Sink sink) {
    auto shared = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(shared);
}

void Log::setMainThread() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.mainThread = std::this_thread::get_id();
}

void Log::drainQueued() {
    LogState& s = state();
    std::unique_lock lock(s.mutex);
    if (s.queued.empty() && s.ready.empty()) return;
    for (Line& line : s.queued) s.ready.push_back(std::move(line));
    s.queued.clear();
    deliverReady(s, lock);
}

void Log::runAsOtherThread(const std::function<void()>& work) {
    LogState& s = state();
    struct Scope {
        LogState& s;
        explicit Scope(LogState& state) : s(state) {
            std::lock_guard lock(s.mutex);
            ++s.otherThreadWork;
        }
        ~Scope() {
            std::lock_guard lock(s.mutex);
            --s.otherThreadWork;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    } scope(s);
    work();
}

std::vector<std::string> Log::recent(std::size_t count) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    const std::size_t n = std::min(count, s.recent.size());
    return {s.recent.end() - static_cast<std::ptrdiff_t>(n), s.recent.end()};
}

}  // namespace bl
