#include "assembly/Transcript.h"

#include "engine/ValueText.h"

namespace bl {

void Transcript::line(std::string_view text) {
    out_ << ValueText::text(text) << '\n';
}

void Transcript::logLine(bool error, std::string_view text) {
    std::string printed = ValueText::text(text);
    out_ << (error ? "[error] " : "[info] ") << printed << '\n';
    log_.push_back({error, std::move(printed)});
    if (log_.size() > keepAtMost_) {
        log_.pop_front();
        ++dropped_;
    }
}

bool Transcript::findLog(bool error, std::string_view pattern) {
    for (std::size_t i = 0; i < log_.size(); ++i) {
        if (log_[i].error == error && matches(pattern, log_[i].text)) {
            // Later searches start after this line: what came before it is never needed again.
            log_.erase(log_.begin(), log_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            dropped_ = 0;
            return true;
        }
    }
    return false;
}

bool Transcript::matches(std::string_view pattern, std::string_view text) {
    // Greedy wildcard match with one backtrack point: linear enough for log lines and never
    // recursive, so no pattern can blow the stack.
    std::size_t p = 0, t = 0;
    std::size_t starAt = std::string_view::npos, resumeAt = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace bl
