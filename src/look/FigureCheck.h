#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace bl {

// The clips every person is posed with, by the names of their files in data/animations/.
inline constexpr std::array<const char*, 7> kFigureClips = {"idle",  "walk", "run", "aim",
                                                            "shoot", "hit",  "fall"};

// Every figure of <assetDir>/figures/ and clip of <assetDir>/animations/ read and checked: each
// figure has a model of its name (what draws where figures are not drawn), the clips people are
// posed with are all there, and every track of a clip turns a joint every figure has. "" when
// all is sound, else the first fault in one line. A data folder without figures passes.
std::string checkFigures(const std::filesystem::path& assetDir);

}  // namespace bl
