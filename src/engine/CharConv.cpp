/*
 * Converts floating point numbers to and from text, with the standard functions where the library
 * has them and with strtod and snprintf elsewhere. The portable reader finds how far a valid
 * number reaches, copies that part into a terminated string and parses it. The portable writer
 * raises the precision until the text reads back as the same value, then takes the shorter of the
 * fixed and scientific forms. The input range needs no terminator and the output gets none.
 */
#include "engine/CharConv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace bl {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal forms std::from_chars accepts (general format): [-]digits[.digits][e[+-]digits],
// "inf", "infinity" and "nan"; strtod alone would also take spaces, a '+' and hexadecimal.
const char* scanDecimal(const char* p, const char* last) {
    if (p != last && *p == '-') ++p;
    const char* digitsStart = p;
    while (p != last && isDigit(*p)) ++p;
    bool any = p != digitsStart;
    if (p != last && *p == '.') {
        ++p;
        const char* fraction = p;
        while (p != last && isDigit(*p)) ++p;
        any = any || p != fraction;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, while "." and "-" do
    // not.
    if (!any) return nullptr;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* exponent = p + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
        const char* digits = exponent;
        while (exponent != last && isDigit(*exponent)) ++exponent;
        // An exponent counts only when it has digits: in "2e+" the scan stops after the 2 and
        // leaves "e+" unread.
        if (exponent != digits) p = exponent;
    }
    return p;
}

template <class Number>
Number readBack(const char* text) {
    // A float has to be read back as a float. Compared as a double, 0.1f would need
    // 0.10000000149011612 instead of 0.1.
    if constexpr (sizeof(Number) == sizeof(float)) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// The shortest text that reads back as `value`, in fixed or scientific form, whichever is
// shorter (fixed on a tie), as std::to_chars writes it.
template <class Number>
std::string shortest(Number value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char scientific[40];
    // The precision counts digits after the point, so this tries 1 to 17 significant digits, and
    // 17 are enough for any double.
    for (int precision = 0; precision < 17; ++precision) {
        std::snprintf(scientific, sizeof scientific, "%.*e", precision, static_cast<double>(value));
        if (readBack<Number>(scientific) == value) break;
    }
    // Split "-d.ddde+XX" into sign, digits and exponent, then write the fixed form.
    const std::string text = scientific;
    const bool negative = text[0] == '-';
    const std::size_t e = text.find('e');
    // For 1234.5 the text is 1.2345e+03, which gives the digits 12345 and the exponent 3.
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    const int exponent = std::atoi(text.c_str() + e + 1);
    const int count = static_cast<int>(digits.size());
    std::string fixed = negative ? "-" : "";
    if (exponent >= count - 1) {
        // A whole number prints all its digits, exact, as printf's %.0f does (same length).
        char whole[400];
        // The largest double has 309 digits before the point, so the buffer holds it with its
        // sign. The sign is printed here, hence fixed is replaced and not extended.
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        fixed = whole;
    } else if (exponent >= 0) {
        // The first exponent + 1 digits stand before the point: 12345 with exponent 3 becomes
        // 1234.5.
        fixed += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                 digits.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
        // Below 1, zeros fill the gap after the point: 1.5e-03 needs two of them and becomes
        // 0.0015.
        fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    // 10000 ties with 1e+04 at five characters and stays fixed; 100000 is longer than 1e+05, so
    // the scientific form wins.
    return fixed.size() <= text.size() ? fixed : text;
}

template <class Number>
std::to_chars_result write(char* first, char* last, Number value) {
    const std::string text = shortest(value);
    // Checked before copying, so a buffer that is too short is left untouched.
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

}  // namespace

namespace portable {

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    const char* end = scanDecimal(first, last);
    std::string copy;
    if (end) {
        copy.assign(first, end);
    } else {
        // inf, infinity and nan, with an optional '-'.
        const char* p = first != last && *first == '-' ? first + 1 : first;
        // "infinity" must be tried before "inf", which would match its first three letters and
        // leave "inity" unread.
        for (const char* word : {"infinity", "inf", "nan"}) {
            const std::size_t n = std::strlen(word);
            // The length is compared first so that strncasecmp cannot read past last.
            if (static_cast<std::size_t>(last - p) >= n && strncasecmp(p, word, n) == 0) {
                copy.assign(first, p + n);
                end = p + n;
                break;
            }
        }
        if (!end) return {first, std::errc::invalid_argument};
    }
    // strtod sets errno on a range error but does not clear it on success, so an earlier ERANGE
    // would be taken for this call's.
    errno = 0;
    const double parsed = std::strtod(copy.c_str(), nullptr);
    // value keeps its old contents here, while the returned pointer still passes over the number.
    if (errno == ERANGE) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

std::to_chars_result toChars(char* first, char* last, double value) {
    return write(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, float value) {
    return write(first, last, value);
}

}  // namespace portable

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return portable::fromChars(first, last, value);
#endif
}
namespace {

template <class Number>
std::to_chars_result shortestText(char* first, char* last, Number value) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value);
#else
    return portable::toChars(first, last, value);
#endif
}

}  // namespace

std::to_chars_result toChars(char* first, char* last, double value) {
    return shortestText(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, float value) {
    return shortestText(first, last, value);
}

}  // namespace bl
