#pragma once

#include <filesystem>
#include <string>

namespace bl {

class SceneBlueprint;

// Where the drawn game finds what scenes name by a plain name. Each gives an empty path for a
// name that is not a plain file stem, so that no name can reach outside its folder.
namespace AssetFiles {
// The font the canvas uses when a text names none.
inline constexpr const char* kDefaultFont = "DejaVuSans";
// <dataDir>/fonts/<name>.ttf when there is one, else the system's DejaVu folder's.
std::filesystem::path font(const std::filesystem::path& dataDir, const std::string& name);
// <dataDir>/sounds/<clip>.json; a clip may be in a folder ("sfx/coin_pickup")
std::filesystem::path sound(const std::filesystem::path& dataDir, const std::string& clip);
// <dataDir>/sprites/<name>.svg, by the one rule of sprite names (spriteFile)
std::filesystem::path sprite(const std::filesystem::path& dataDir, const std::string& name);

// The first model, font, sprite, sound clip or gesture's animation that a scene names and that
// is missing or broken, as "<label>: <object path>: <what>"; empty when all are sound. Sprites,
// clips and animations are looked for only in a data folder that has a sprites/, sounds/ or
// animations/ folder.
std::string checkSceneAssets(const SceneBlueprint& scene, const std::string& label,
                             const std::filesystem::path& dataDir);
}  // namespace AssetFiles

}  // namespace bl
