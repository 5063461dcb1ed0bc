/*
 * Boots each of the game's scenes in turn, walks the images and then the texts it holds, and tries
 * to rasterise or open the art behind them. The first fault ends the whole search. A sprite or
 * font check says only what went wrong; the caller puts the scene file and object path in front.
 */
#include "frontend/ArtCheck.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <tuple>

#include "assembly/GameApp.h"
#include "assembly/Transcript.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "render/SpritePictures.h"
#include "scene/AssetFiles.h"
#include "ui/UiCanvas.h"
#include "ui/Widgets.h"

namespace bl {

namespace {

// Each sprite at each size, and each font at each size, is tried once.
struct Tried {
    std::set<std::tuple<std::string, int, int>> sprites;
    std::set<int> fontSizes;
};

std::string checkSprite(const Image& image, const UiCanvas& canvas,
                        const std::filesystem::path& assetDir, Tried& tried) {
    const std::string& name = image.sprite().name;
    if (name.empty()) return "";
    const auto rect = canvas.rectOf(image.object());
    if (!rect) return "";
    UiElement element;
    element.rect = *rect;
    int width = 0, height = 0;
    SpritePictures::sizeOf(element, 1.0f, width, height);
    // A repeat counts as sound: the search stops at the first fault, so a sprite already in the
    // set at this size has passed.
    if (!tried.sprites.emplace(name, width, height).second) return "";
    SpritePictures::Picture picture = SpritePictures::rasterise(assetDir, name, width, height);
    if (picture.surface) return "";
    // The order picks the message: no file name, then no file, then a stated problem; what is left
    // had a file but gave no surface.
    if (picture.file.empty()) return "sprite \"" + name + "\" is not a plain name";
    if (!picture.found) return "sprite " + picture.file.string() + " is missing";
    if (!picture.problem.empty())
        return "sprite " + picture.file.string() + " cannot be drawn: " + picture.problem;
    return "sprite " + picture.file.string() + " cannot be decoded at " + std::to_string(width) +
           " x " + std::to_string(height);
}

std::string checkFont(const Text& text, const std::filesystem::path& assetDir, Tried& tried) {
    // Limited before the lookup, so a size of 0 is tried as 1, while 4000 and 5000 both count as
    // 1000 and open the font once.
    const int size = std::clamp(static_cast<int>(text.fontSize), 1, 1000);
    if (!tried.fontSizes.insert(size).second) return "";
    const std::filesystem::path file = AssetFiles::font(assetDir, AssetFiles::kDefaultFont);
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), size);
    if (!font) return "font " + file.string() + " cannot be opened: " + TTF_GetError();
    TTF_CloseFont(font);
    return "";
}

}  // namespace

std::string checkArt(const std::filesystem::path& dataDir, const std::filesystem::path& assetDir) {
    const bool ttf = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttf) return std::string("no font can be opened: ") + TTF_GetError();
    std::string fault;
    for (const std::string& scene : GameApp::gameScenes()) {
        std::ostringstream quiet;
        Transcript transcript(quiet);
        GameApp app({dataDir, {}, 1}, transcript);
        if (!app.boot(scene).empty()) continue;  // the scene check has said why
        World& world = *app.world();
        // Made anew for each scene, so art shared by two scenes is tried in both.
        Tried tried;
        for (Component* c : world.findAll(typeid(Image))) {
            fault = checkSprite(*static_cast<Image*>(c), world.canvas(), assetDir, tried);
            if (!fault.empty()) {
                fault = "scenes/" + scene + ".json: " + c->object().path() + ": " + fault;
                break;
            }
        }
        for (Component* c : world.findAll(typeid(Text))) {
            // An image's fault must leave here, before checkFont's result overwrites it.
            if (!fault.empty()) break;
            fault = checkFont(*static_cast<Text*>(c), assetDir, tried);
            if (!fault.empty())
                fault = "scenes/" + scene + ".json: " + c->object().path() + ": " + fault;
        }
        // Reached after a fault too, so a booted scene's run is ended before the loop is left.
        app.endRun();
        if (!fault.empty()) break;
    }
    TTF_Quit();
    return fault;
}

}  // namespace bl
