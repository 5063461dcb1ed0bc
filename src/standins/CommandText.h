#pragma once

#include <string>
#include <vector>

namespace bl {

// The words of a driver command from `from` on, joined again: a free text such as an error
// message that runs to the end of the line.
inline std::string restOf(const std::vector<std::string>& words, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (i > from) text += ' ';
        text += words[i];
    }
    return text;
}

}  // namespace bl
