#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

class SceneBlueprint;

// A sprite or a sound clip that a scene names, and where it names it.
struct AssetUse {
    std::string name;
    std::string where;  // "scenes/Mainmenu.json: /Canvas/GaragePanel/Next: Image.sprite"
};

struct SceneAssets {
    std::vector<AssetUse> sprites;  // every sprite-valued field, in arrays and records too
    std::vector<AssetUse> clips;    // every AudioSource's clip
};

// The sprites and clips that a checked scene sets; `label` names the scene's file.
SceneAssets sceneAssets(const SceneBlueprint& scene, const std::string& label);

// Where sprite `name` is drawn from: `<dataDir>/sprites/<name>.svg`. A name is words of
// letters, digits, '_' and '-' joined by '/' ("ui/badge"); any other name (an absolute path,
// "..", a backslash) names no file and gives an empty path.
std::filesystem::path spriteFile(const std::filesystem::path& dataDir, std::string_view name);

// Checks a sprite file without drawing it, for what would otherwise show only on screen: it
// can be read, is at most 256 KiB, holds one <svg> element with a viewBox of positive size, its
// elements are closed in order, and it uses nothing the game's SVG rasteriser leaves out
// (<text>, <image>, <use>, clip paths, masks, filters, gradients in bounding-box units).
// Empty when sound; otherwise what is wrong, after the file's name.
std::string checkSpriteFile(const std::filesystem::path& file);

}  // namespace bl
