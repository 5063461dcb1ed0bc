/*
 * Hands each line to one process-wide sink if one is set, else writes it to standard output with a
 * newline; setting an empty function restores standard output.
 */
#include "engine/Trace.h"

#include <cstdio>
#include <string>

namespace bl {

namespace {
std::function<void(std::string_view)>& traceSink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}
}  // namespace

void trace(std::string_view line) {
    if (auto& sink = traceSink()) {
        sink(line);
        return;
    }
    // A view need not end in a null, so its length is passed.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

void setTraceSink(std::function<void(std::string_view)> sink) {
    traceSink() = std::move(sink);
}

}  // namespace bl
