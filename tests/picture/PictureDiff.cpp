/*
 * Compares two pictures of equal size in two ways: the mean difference of the worst window, which
 * finds a local fault, and the mean signed change of each colour channel, which finds a slight
 * tint over the whole. compare() fills a Difference, and matches() and describe() judge and word
 * it against the same bounds.
 */
#include "picture/PictureDiff.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace picture {

double Difference::largestShift() const {
    return std::max({std::abs(shift[0]), std::abs(shift[1]), std::abs(shift[2])});
}

// Both bounds are inclusive.
bool Difference::matches() const {
    return sameSize && worstPatch <= PictureDiff::kPatchBound &&
           largestShift() <= PictureDiff::kShiftBound;
}

std::string Difference::describe() const {
    if (!sameSize) return "the pictures differ in size";
    char text[256];
    std::snprintf(text, sizeof text,
                  "the worst %dx%d patch (at %d,%d) differs by %.2f levels (at most %.1f may), "
                  "the picture's colours shift by %+.2f %+.2f %+.2f (at most %.1f may)",
                  PictureDiff::kWindow, PictureDiff::kWindow, patchX, patchY, worstPatch,
                  PictureDiff::kPatchBound, shift[0], shift[1], shift[2], PictureDiff::kShiftBound);
    return text;
}

Difference PictureDiff::compare(const Picture& actual, const Picture& reference) {
    Difference result;
    if (actual.width != reference.width || actual.height != reference.height) {
        result.sameSize = false;
        return result;
    }
    const int w = actual.width;
    const int h = actual.height;
    // Without pixels there is nothing to average, and the divisions below would be by zero.
    if (w == 0 || h == 0) return result;
    // Sums of each pixel's largest channel difference over the rectangle above and left of it,
    // so that every patch's sum takes four look-ups.
    std::vector<long long> sums(static_cast<size_t>(w + 1) * (h + 1), 0);
    auto sum = [&](int x, int y) -> long long& {
        return sums[static_cast<size_t>(y) * (w + 1) + x];
    };
    long long channel[3] = {0, 0, 0};
    for (int y = 0; y < h; ++y) {
        long long row = 0;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* a = actual.at(x, y);
            const std::uint8_t* r = reference.at(x, y);
            int largest = 0;
            for (int c = 0; c < 3; ++c) {
                // The bytes are widened to int, so d keeps its sign. In channel, opposite changes
                // cancel out; in largest they do not.
                int d = a[c] - r[c];
                channel[c] += d;
                largest = std::max(largest, std::abs(d));
            }
            row += largest;
            // Pixel differences 1 2 over 3 4 give 3 at (2, 1) and 3 + 7 = 10 at (2, 2).
            sum(x + 1, y + 1) = sum(x + 1, y) + row;
        }
    }
    const double pixels = static_cast<double>(w) * h;
    for (int c = 0; c < 3; ++c) result.shift[c] = channel[c] / pixels;

    // Windows every kStep pixels, the last of each row and column flush with the edge, so that
    // every pixel is in one; a picture smaller than a window is one window.
    const int ww = std::min(kWindow, w);
    const int wh = std::min(kWindow, h);
    auto starts = [](int size, int window) {
        std::vector<int> at;
        // Stops before the last position, which is then added once. Full cover needs kStep to be
        // no larger than kWindow.
        for (int s = 0; s + window < size; s += kStep) at.push_back(s);
        at.push_back(size - window);
        return at;
    };
    const double area = static_cast<double>(ww) * wh;
    for (int y : starts(h, wh)) {
        for (int x : starts(w, ww)) {
            // The part above and left is subtracted twice, so it is added back: for the lower
            // right pixel of that example, 10 - 4 - 3 + 1 = 4.
            long long s = sum(x + ww, y + wh) - sum(x, y + wh) - sum(x + ww, y) + sum(x, y);
            double mean = s / area;
            // Among equal windows the first one stays, going by rows from the top.
            if (mean > result.worstPatch) {
                result.worstPatch = mean;
                result.patchX = x;
                result.patchY = y;
            }
        }
    }
    return result;
}

}  // namespace picture
