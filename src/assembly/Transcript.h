#pragma once

#include <deque>
#include <ostream>
#include <string>
#include <string_view>

namespace bl {

// The driver's standard output: every line of the game and of the driver in the order it
// happened, each kept on its line (control characters print escaped, as ValueText::text). It
// also remembers the log lines as printed that `expect-log` may still match: those after the
// line the last successful search matched, at most `keptLogLines` of them (the oldest go
// first), so a long run's memory stays bounded.
class Transcript {
public:
    static constexpr std::size_t kKeptLogLines = 100'000;

    explicit Transcript(std::ostream& out, std::size_t keptLogLines = kKeptLogLines)
        : out_(out), keepAtMost_(keptLogLines) {}

    void line(std::string_view text);
    void logLine(bool error, std::string_view text);

    // Finds "[info] TEXT" / "[error] TEXT" (`*` matching any run of characters) among the log
    // lines after the one the previous successful search matched. True, and the search moves
    // on past the match, when found.
    bool findLog(bool error, std::string_view pattern);
    void flush() { out_.flush(); }
    std::size_t keptLogLines() const { return log_.size(); }
    // Log lines dropped unsearched, to keep within the limit, since the last successful search.
    std::size_t droppedLogLines() const { return dropped_; }
    std::size_t logLineLimit() const { return keepAtMost_; }

    static bool matches(std::string_view pattern, std::string_view text);

private:
    struct LogLine {
        bool error;
        std::string text;
    };
    std::ostream& out_;
    std::size_t keepAtMost_;
    std::deque<LogLine> log_;
    std::size_t dropped_ = 0;
};

}  // namespace bl
