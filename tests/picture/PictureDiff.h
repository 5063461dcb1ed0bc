#pragma once
// How far a picture the game drew is from its reference, in what a player would see: the worst
// small patch (a window of kWindow x kWindow pixels, one every kStep pixels each way) by its
// mean difference, and the whole picture's mean shift of each channel. A GL driver's own
// differences are thin (a pixel of an edge here and there, a level or two of rounding); a text
// line, a car, a marker or a swapped colour fills a patch, and a brighter picture shifts every
// channel.
#include <cstdint>
#include <string>
#include <vector>

namespace picture {

// RGBA, 8 bits a channel, rows top to bottom without padding.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    std::uint8_t* at(int x, int y) {
        return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
    const std::uint8_t* at(int x, int y) const {
        return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
};

struct Difference {
    bool sameSize = true;
    // The worst patch: its mean over its pixels of the largest channel difference, and its corner.
    double worstPatch = 0;
    int patchX = 0;
    int patchY = 0;
    // The whole picture's mean signed difference (actual - reference) of red, green and blue.
    double shift[3] = {0, 0, 0};
    double largestShift() const;
    bool matches() const;
    std::string describe() const;
};

class PictureDiff {
public:
    static constexpr int kWindow = 16;
    static constexpr int kStep = 4;
    // A patch may differ by this many levels on average...
    static constexpr double kPatchBound = 6.0;
    // ...and the whole picture's channels shift by at most this many.
    static constexpr double kShiftBound = 2.0;

    static Difference compare(const Picture& actual, const Picture& reference);
};

}  // namespace picture
