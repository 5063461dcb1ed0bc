#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace bl::test {

// Times the signal crosses zero upwards in [from, to): a tone's frequency times the seconds.
inline int upwardCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to && i < s.size(); ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++n;
    return n;
}

// The frequency of the tone in [from, to) by its upward zero crossings.
inline double frequencyIn(const std::vector<float>& s, std::size_t from, std::size_t to, int rate) {
    return upwardCrossings(s, from, to) * static_cast<double>(rate) /
           static_cast<double>(to - from);
}

// The largest step from one sample to the next, the join of a loop's end to its start
// included when `wrap`.
inline float largestStep(const std::vector<float>& s, bool wrap) {
    float m = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
    if (wrap && !s.empty()) m = std::max(m, std::abs(s.front() - s.back()));
    return m;
}

inline float peak(const std::vector<float>& s) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::abs(v));
    return m;
}

}  // namespace bl::test
