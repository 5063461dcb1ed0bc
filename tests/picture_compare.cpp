// picture_compare: compares a picture the game drew with its reference, with room for the
// small differences another GL driver or version makes at edges.
//   picture_compare ACTUAL.png REFERENCE.png
// Exit status 0 when they match, 1 when not (with what differs), 2 when one cannot be read.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// A pixel differs when one of its channels is off by more than this...
constexpr int kChannelTolerance = 24;
// ...and the pictures match while at most this share of their pixels differ.
constexpr double kDifferentShare = 0.005;

SDL_Surface* load(const char* file) {
    SDL_Surface* loaded = IMG_Load(file);
    if (!loaded) {
        std::fprintf(stderr, "picture_compare: cannot read %s: %s\n", file, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_compare ACTUAL.png REFERENCE.png\n");
        return 2;
    }
    SDL_Surface* actual = load(argv[1]);
    SDL_Surface* reference = actual ? load(argv[2]) : nullptr;
    int status = 2;
    if (actual && reference) {
        if (actual->w != reference->w || actual->h != reference->h) {
            std::fprintf(stderr, "picture_compare: %s is %dx%d, its reference %dx%d\n", argv[1],
                         actual->w, actual->h, reference->w, reference->h);
            status = 1;
        } else {
            long long different = 0;
            int worst = 0;
            for (int y = 0; y < actual->h; ++y) {
                const auto* a =
                    static_cast<const unsigned char*>(actual->pixels) + y * actual->pitch;
                const auto* r =
                    static_cast<const unsigned char*>(reference->pixels) + y * reference->pitch;
                for (int x = 0; x < actual->w * 4; x += 4) {
                    int off = 0;
                    for (int c = 0; c < 3; ++c) off = std::max(off, std::abs(a[x + c] - r[x + c]));
                    worst = std::max(worst, off);
                    if (off > kChannelTolerance) ++different;
                }
            }
            double share = static_cast<double>(different) / (actual->w * actual->h);
            status = share <= kDifferentShare ? 0 : 1;
            std::fprintf(status ? stderr : stdout,
                         "picture_compare: %s: %.3f%% of the pixels differ (at most %.3f%% may), "
                         "the largest difference %d\n",
                         argv[1], share * 100, kDifferentShare * 100, worst);
        }
    }
    SDL_FreeSurface(actual);
    SDL_FreeSurface(reference);
    return status;
}
