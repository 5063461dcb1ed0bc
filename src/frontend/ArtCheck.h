#pragma once

#include <filesystem>
#include <string>

namespace bl {

// The art the game's scenes show, checked as the drawn game uses it: every sprite an image
// names decoded at the size it is drawn on the 1280 x 720 canvas (within the sprite limits),
// and the font of every text opened at its size. "" when all is sound, else the first fault in
// one line: "<scene>: <object path>: <what>".
std::string checkArt(const std::filesystem::path& dataDir, const std::filesystem::path& assetDir);

}  // namespace bl
