#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

// The driver's standard output: every line of the game and of the driver in the order it
// happened, each kept on its line (control characters print escaped, as ValueText::text). It
// also remembers the log lines as printed, which `expect-log` searches.
class Transcript {
public:
    explicit Transcript(std::ostream& out) : out_(out) {}

    void line(std::string_view text);
    void logLine(bool error, std::string_view text);

    // Finds "[info] TEXT" / "[error] TEXT" (`*` matching any run of characters) among the log
    // lines after the one the previous successful search matched. True, and the search moves
    // on past the match, when found.
    bool findLog(bool error, std::string_view pattern);
    void flush() { out_.flush(); }

    static bool matches(std::string_view pattern, std::string_view text);

private:
    struct LogLine {
        bool error;
        std::string text;
    };
    std::ostream& out_;
    std::vector<LogLine> log_;
    std::size_t searchFrom_ = 0;
};

}  // namespace bl
