/*
 * Turns numbers, vectors, flags and strings into text, and parses text back into values. The
 * vector and tuple writers format each component through number(), so they share its rounding. The
 * readers first trim spaces and tabs, then return a value or nullopt; readVector relies on
 * readTuple, which hands each part to readNumber. No call depends on an earlier one.
 */
#include "engine/ValueText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bl::ValueText {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string number(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[32];
    // Rounding loses digits: 1234567 becomes 1.23457e+06, so a printed value may not read back
    // exactly.
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    // A tiny negative rounds to "-0", which would differ from a plain zero for no reason.
    if (std::string_view(buffer) == "-0") return "0";
    return buffer;
}

std::string vector(const Vec3& value) {
    return "(" + number(value.x) + ", " + number(value.y) + ", " + number(value.z) + ")";
}

std::string tuple(const double* parts, std::size_t count) {
    std::string out = "(";
    for (std::size_t i = 0; i < count; ++i) out += (i ? ", " : "") + number(parts[i]);
    return out + ")";
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

std::string text(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters; the cast keeps UTF-8 text intact.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            // High four bits first: byte 0x1b gives \x1b.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

std::optional<double> readNumber(std::string_view text) {
    text = trimmed(text);
    if (text.empty() || text.size() > 64) return std::nullopt;
    std::string copy(text);
    char* end = nullptr;
    // strtod sets errno on a range error but doesn't clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    double value = std::strtod(copy.c_str(), &end);
    // Stopping early means trailing characters, as in "1.5m"; ERANGE refuses values such as 1e999.
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
    // strtod takes "nan" and hexadecimal forms; a script value never means those.
    if (!std::isfinite(value) || copy.find_first_of("xXnN") != std::string::npos)
        return std::nullopt;
    return value;
}

std::optional<long long> readInteger(std::string_view text) {
    text = trimmed(text);
    if (text.empty() || text.size() > 24) return std::nullopt;
    std::string copy(text);
    std::size_t start = copy[0] == '-' || copy[0] == '+' ? 1 : 0;
    if (start == copy.size()) return std::nullopt;
    // With every character after the sign known to be a digit, strtoll consumes the whole text and
    // its end pointer needs no check.
    for (std::size_t i = start; i < copy.size(); ++i)
        if (copy[i] < '0' || copy[i] > '9') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(copy.c_str(), &end, 10);
    // 24 characters can exceed 64 bits: 9223372036854775808 is refused, not clamped.
    if (errno == ERANGE) return std::nullopt;
    return value;
}

std::optional<bool> readFlag(std::string_view text) {
    text = trimmed(text);
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

std::optional<std::array<double, 4>> readTuple(std::string_view text, std::size_t count) {
    text = trimmed(text);
    // Only a matching pair is removed; in "(1, 2" the bracket stays and readNumber refuses "(1".
    if (text.size() >= 2 && ((text.front() == '(' && text.back() == ')') ||
                             (text.front() == '[' && text.back() == ']'))) {
        text.remove_prefix(1);
        text.remove_suffix(1);
    }
    std::array<double, 4> parts{};
    std::size_t found = 0;
    std::size_t i = 0;
    while (i <= text.size()) {
        std::size_t end = text.find_first_of(", ", i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(i, end - i);
        // In "1, 2" the comma and the space each end a part, leaving an empty one between them to
        // skip.
        if (!part.empty()) {
            auto value = readNumber(part);
            // Checked before storing, so a surplus number fails and the array can't overflow, even
            // for a count above 4.
            if (!value || found == count || found == parts.size()) return std::nullopt;
            parts[found++] = *value;
        }
        i = end + 1;
    }
    if (found != count) return std::nullopt;
    return parts;
}

std::optional<Vec3> readVector(std::string_view text) {
    auto parts = readTuple(text, 3);
    if (!parts) return std::nullopt;
    // Parsed as double, then narrowed to float precision.
    return Vec3(static_cast<float>((*parts)[0]), static_cast<float>((*parts)[1]),
                static_cast<float>((*parts)[2]));
}

}  // namespace bl::ValueText
