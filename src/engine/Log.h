#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

enum class LogLevel { Info, Error };

// The platform log: information and error lines, from any thread, in order.
class Log {
public:
    static void info(std::string_view text);                   // an information line
    static void error(std::string_view text);                  // an error line
    static void write(LogLevel level, std::string_view text);  // a line at `level`

    // Where lines go. Default sink prints "[info] TEXT" / "[error] TEXT" to stdout; an empty
    // sink restores the default. A sink may itself write to the log: that line follows the one
    // being delivered.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void setSink(Sink sink);

    // The thread that calls this becomes the main thread. Lines written on any other thread are
    // queued and reach the sink when the main thread calls drainQueued() (the frame loop does at
    // the start of each frame), so output order is deterministic. Until a main thread is set,
    // every line goes to the sink at once.
    static void setMainThread();
    static void drainQueued();  // hands the queued lines of other threads to the sink
    // Runs `work` on this thread as if on another: its lines are queued like another thread's.
    // A build without threads runs its background work this way, with the same output order.
    static void runAsOtherThread(const std::function<void()>& work);

    // The last `count` lines written (for crash reports), oldest first, formatted "[info] TEXT".
    static std::vector<std::string> recent(std::size_t count = 50);
};

}  // namespace bl
