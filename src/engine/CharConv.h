#pragma once

#include <charconv>

namespace bl {

// std::from_chars and std::to_chars (shortest round-trip form) for floating point. A standard
// library that has them only for integers (the browser build's libc++ 13) gets an equivalent
// made of strtod and snprintf (portable::); elsewhere these are the standard functions.
std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);

// The equivalent itself, on every build, so tests can hold it against the standard functions.
namespace portable {
std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);
}  // namespace portable

}  // namespace bl
