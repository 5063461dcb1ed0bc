#include "render/SpritePictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/FileText.h"
#include "engine/World.h"
#include "scene/AssetFiles.h"
#include "ui/Widgets.h"

namespace bl {

namespace {

constexpr std::uintmax_t kMaxSpriteBytes = 4 << 20;

}  // namespace

void SpritePictures::SurfaceFree::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

SpritePictures::Picture SpritePictures::rasterise(const std::filesystem::path& dataDir,
                                                  const std::string& name, int width, int height) {
    Picture picture;
    picture.file = AssetFiles::sprite(dataDir, name);
    std::string svg;
    picture.found =
        !picture.file.empty() && readFileText(picture.file, kMaxSpriteBytes, svg) == FileRead::Read;
    // SDL_image loses a little memory on text that is no SVG at all: such a file never
    // reaches it.
    if (picture.found && svg.find("<svg") != std::string::npos) {
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        if (rw) {
            picture.surface.reset(IMG_LoadSizedSVG_RW(rw, width, height));
            SDL_RWclose(rw);
        }
    }
    return picture;
}

void SpritePictures::sizeOf(const UiElement& element, float scale, int& width, int& height) {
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
        if (pictures_.count(key)) continue;
        Picture picture = rasterise(dataDir, e.image->sprite().name, w, h);
        // One that cannot be had is left to the renderer, which reports it.
        if (picture.surface) pictures_.emplace(std::move(key), std::move(picture));
    }
}

std::optional<SpritePictures::Picture> SpritePictures::take(const std::string& name, int width,
                                                            int height) {
    auto it = pictures_.find(std::tie(name, width, height));
    if (it == pictures_.end()) return std::nullopt;
    Picture picture = std::move(it->second);
    pictures_.erase(it);
    return picture;
}

}  // namespace bl
