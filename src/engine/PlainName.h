#pragma once

#include <string_view>

namespace bl {

// A name that stands for one file in a known folder and can reach no other: not empty, no
// folder separators, no NUL, no leading dot (no hidden file, no "." or ".."), no "..".
inline bool isPlainName(std::string_view name) {
    return !name.empty() && name[0] != '.' &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

// Plain names joined by '/': a file in a folder of a known folder ("sfx/coin_pickup").
inline bool isPlainPath(std::string_view path) {
    while (true) {
        const std::size_t slash = path.find('/');
        if (!isPlainName(path.substr(0, slash))) return false;
        if (slash == std::string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

}  // namespace bl
