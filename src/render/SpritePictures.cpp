#include "render/SpritePictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/FileText.h"
#include "engine/World.h"
#include "scene/AssetFiles.h"
#include "ui/Widgets.h"

namespace bl {

namespace {

// The numbers in an SVG's text: every point of its paths is two, so this bounds how long the
// rasteriser works on it.
std::size_t numbersIn(const std::string& svg) {
    std::size_t count = 0;
    bool inNumber = false;
    for (char c : svg) {
        const bool digit = c >= '0' && c <= '9';
        const bool part = digit || c == '.' || c == 'e' || c == 'E';
        if (digit && !inNumber) ++count;
        inNumber = inNumber ? part : digit || c == '.';
    }
    return count;
}

// Whether the text has an <svg> tag that gives its size (width and height, or a viewBox).
// SDL_image keeps a little memory of a picture of no size, and draws nothing of it anyway.
bool hasSizedSvgTag(const std::string& svg) {
    const std::size_t open = svg.find("<svg");
    if (open == std::string::npos) return false;
    const std::size_t close = svg.find('>', open);
    if (close == std::string::npos) return false;
    const std::string_view tag = std::string_view(svg).substr(open, close - open);
    auto has = [&](std::string_view attribute) {
        return tag.find(attribute) != std::string_view::npos;
    };
    return (has("width=") && has("height=")) || has("viewBox=");
}

}  // namespace

void SpritePictures::SurfaceFree::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

SpritePictures::Picture SpritePictures::rasterise(const std::filesystem::path& dataDir,
                                                  const std::string& name, int width, int height) {
    Picture picture;
    picture.file = AssetFiles::sprite(dataDir, name);
    std::string svg;
    const FileRead read = picture.file.empty() ? FileRead::Unreadable
                                               : readFileText(picture.file, kMaxSpriteBytes, svg);
    picture.found = read != FileRead::Unreadable;
    if (read == FileRead::TooLarge)
        picture.problem = "it is larger than " + std::to_string(kMaxSpriteBytes >> 10) + " KiB";
    else if (read == FileRead::Read && numbersIn(svg) > kMaxSpriteNumbers)
        picture.problem = "it holds more than " + std::to_string(kMaxSpriteNumbers) +
                          " numbers (points of its shapes)";
    // SDL_image loses a little memory on text that is no SVG of a size: such a file never
    // reaches it.
    if (read == FileRead::Read && picture.problem.empty() && hasSizedSvgTag(svg)) {
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        if (rw) {
            picture.surface.reset(IMG_LoadSizedSVG_RW(rw, width, height));
            SDL_RWclose(rw);
        }
    }
    return picture;
}

void SpritePictures::sizeOf(const UiElement& element, float scale, int& width, int& height) {
    // Tiny elements still get one pixel: 0.3 rounds to 0 and becomes 1, while 33.5 at scale 1.5 is
    // 50.25 and becomes 50.
    width = std::max(1, static_cast<int>(std::lround(element.rect.w * scale)));
    height = std::max(1, static_cast<int>(std::lround(element.rect.h * scale)));
}

void SpritePictures::prepare(World& world, const std::filesystem::path& dataDir, int width,
                             int height) {
    const float scale = UiCanvas::scaleFor(width, height);
    std::vector<UiElement> elements;
    world.canvas().elements(elements);
    for (const UiElement& e : elements) {
        if (!e.image || e.image->sprite().name.empty()) continue;
        int w = 0, h = 0;
        sizeOf(e, scale, w, h);
        auto key = std::make_tuple(e.image->sprite().name, w, h);
        // Elements that share a sprite at the same size share one picture.
        if (pictures_.count(key)) continue;
        Picture picture = rasterise(dataDir, e.image->sprite().name, w, h);
        // One that cannot be had is left to the renderer, which reports it.
        if (picture.surface) pictures_.emplace(std::move(key), std::move(picture));
    }
}

std::optional<SpritePictures::Picture> SpritePictures::take(const std::string& name, int width,
                                                            int height) {
    // std::tie builds a key of references, and the map's transparent comparison accepts it without
    // copying the name.
    auto it = pictures_.find(std::tie(name, width, height));
    if (it == pictures_.end()) return std::nullopt;
    Picture picture = std::move(it->second);
    pictures_.erase(it);
    return picture;
}

}  // namespace bl
