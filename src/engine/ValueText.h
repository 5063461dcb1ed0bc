#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace bl {

// How the driver prints and reads values: numbers with up to 6 significant digits ("0.5",
// "50", "0.0166667"), vectors as "(x, y, z)", flags as "true" / "false".
namespace ValueText {

std::string number(double value);
std::string vector(const Vec3& value);
// "(a, b)", "(a, b, c, d)": the first `count` of `parts`.
std::string tuple(const double* parts, std::size_t count);
std::string flag(bool value);
// A text as the driver prints it: each control character written as \n, \r, \t or \xNN (two
// hex digits), so that a printed text stays on its line and data can never print a line of
// its own. Other bytes, backslashes included, print as they are.
std::string text(std::string_view value);

// Each reader accepts the whole text or nothing (nullopt).
std::optional<double> readNumber(std::string_view text);
std::optional<long long> readInteger(std::string_view text);
std::optional<bool> readFlag(std::string_view text);
// "(x, y, z)", also without the parentheses, with commas or spaces between.
std::optional<Vec3> readVector(std::string_view text);
// The same for exactly `count` numbers (at most 4).
std::optional<std::array<double, 4>> readTuple(std::string_view text, std::size_t count);

}  // namespace ValueText

}  // namespace bl
