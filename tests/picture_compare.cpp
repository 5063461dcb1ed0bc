// picture_compare: compares a picture the game drew with its reference, patch by patch
// (picture/PictureDiff.h), with room for the thin differences another GL driver makes at edges.
//   picture_compare ACTUAL.png REFERENCE.png
// Exit status 0 when they match, 1 when not (with what differs), 2 when one cannot be read.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "picture/PictureDiff.h"

namespace {

std::optional<picture::Picture> load(const char* file) {
    SDL_Surface* loaded = IMG_Load(file);
    if (!loaded) {
        std::fprintf(stderr, "picture_compare: cannot read %s: %s\n", file, IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        std::fprintf(stderr, "picture_compare: cannot convert %s: %s\n", file, SDL_GetError());
        return std::nullopt;
    }
    picture::Picture picture{rgba->w, rgba->h, {}};
    picture.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(picture.at(0, y),
                    static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_compare ACTUAL.png REFERENCE.png\n");
        return 2;
    }
    std::optional<picture::Picture> actual = load(argv[1]);
    std::optional<picture::Picture> reference = actual ? load(argv[2]) : std::nullopt;
    if (!actual || !reference) return 2;
    picture::Difference difference = picture::PictureDiff::compare(*actual, *reference);
    if (!difference.sameSize) {
        std::fprintf(stderr, "picture_compare: %s is %dx%d, its reference %dx%d\n", argv[1],
                     actual->width, actual->height, reference->width, reference->height);
        return 1;
    }
    bool same = difference.matches();
    std::fprintf(same ? stdout : stderr, "picture_compare: %s: %s\n", argv[1],
                 difference.describe().c_str());
    return same ? 0 : 1;
}
