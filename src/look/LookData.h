#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Math.h"

namespace bl {

// What the readers of the look's data files (models, figures, clips) share: where a file of a
// name is, its text within a size, its JSON, a number within a range and three as a vector.
namespace lookdata {

// `j` as a number within low..high into `out`; false when it is no number or outside (NaN is).
bool number(const nlohmann::json& j, double low, double high, double& out);

// How reading [x, y, z] went: read, not three numbers, or a number outside its range.
enum class VectorRead { Read, NotThree, OutOfRange };
// `j` as [x, y, z], each within low..high, into `out`, element by element: the first element
// that is no number, or is outside, decides. `outside` is the number that was, for the message.
VectorRead vector(const nlohmann::json& j, double low, double high, Vec3& out, double& outside);

// <dataDir>/<folder>/<name>.json; empty for a name that is not a plain file stem.
std::filesystem::path fileOf(const std::filesystem::path& dataDir, const char* folder,
                             const std::string& name);

// `text` as JSON into `out`; false with "<label>: not JSON" in `error`.
bool parse(const std::string& text, const std::string& label, nlohmann::json& out,
           std::string& error);

// The text of `file`, at most `maxBytes`; false with "<file>: larger than N KiB" or "<file>:
// cannot be read" in `error`.
bool fileText(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& text,
              std::string& error);

}  // namespace lookdata

}  // namespace bl
