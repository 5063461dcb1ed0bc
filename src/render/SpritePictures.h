#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "ui/UiCanvas.h"

struct SDL_Surface;

namespace bl {

class World;

// SVG sprites rasterised into pictures in memory, which needs no GL. Rasterising a full-screen
// sprite takes tens of milliseconds: the page makes the first screen's pictures while the
// browser still starts its GPU, and the UI renderer takes them from here instead of making
// them again.
class SpritePictures {
public:
    struct SurfaceFree {
        void operator()(SDL_Surface* surface) const;
    };
    using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
    struct Picture {
        Surface surface;             // nullptr: the sprite cannot be had
        std::filesystem::path file;  // empty: the name is not a plain sprite name
        bool found = false;          // the file exists
        std::string problem;         // past the limits below: why it is not drawn
    };
    // What a sprite may be: larger files or more points would stall the frame that draws it.
    static constexpr std::uintmax_t kMaxSpriteBytes = 256 << 10;
    static constexpr std::size_t kMaxSpriteNumbers = 20000;

    // Rasterises sprite `name` of `dataDir` at `width` x `height` pixels.
    static Picture rasterise(const std::filesystem::path& dataDir, const std::string& name,
                             int width, int height);
    // The pixel size an element's image is drawn at, `scale` pixels to a canvas unit.
    static void sizeOf(const UiElement& element, float scale, int& width, int& height);

    // Makes the pictures of the sprites that the canvas of `world` shows now, for a framebuffer
    // of `width` x `height` pixels.
    void prepare(World& world, const std::filesystem::path& dataDir, int width, int height);
    // A picture made by prepare(), handed over once; nothing when there is none of that size.
    std::optional<Picture> take(const std::string& name, int width, int height);
    void clear() { pictures_.clear(); }
    bool empty() const { return pictures_.empty(); }

private:
    std::map<std::tuple<std::string, int, int>, Picture, std::less<>> pictures_;
};

}  // namespace bl
