#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace bl {

// How reading a whole file went. Header-only, so the sound library reads its files the same way
// without linking the engine.
enum class FileRead { Read, Unreadable, TooLarge };

// The whole of `file` into `text` when it is at most `maxBytes`; `why` says what the system
// said when it cannot be read (empty when it gave no reason). Reads the size it found and no
// more, so a file too big, or one that grows meanwhile, costs nothing.
inline FileRead readFileText(const std::filesystem::path& file, std::uintmax_t maxBytes,
                             std::string& text, std::string* why = nullptr) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        if (why) *why = ec.message();
        return FileRead::Unreadable;
    }
    if (size > maxBytes) return FileRead::TooLarge;
    std::ifstream in(file, std::ios::binary);
    std::string read(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(read.data(), static_cast<std::streamsize>(size))) {
        if (why) why->clear();
        return FileRead::Unreadable;
    }
    text = std::move(read);
    return FileRead::Read;
}

}  // namespace bl
