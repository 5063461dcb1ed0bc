/*
 * Turns frame times into a scale for the 3D view. Each call to frame() first adapts to a changed
 * canvas size, then passes through the warm-up, then collects times until a window is full. The
 * window's median goes to read(), which makes one large correction the first time and small steps
 * afterwards.
 */
#include "frontend/ViewScalePolicy.h"

#include <algorithm>
#include <cmath>

namespace bl {

ViewScalePolicy::ViewScalePolicy(Options options) : options_(options) {
    times_.reserve(static_cast<std::size_t>(std::max(options_.windowFrames, 1)));
}

float ViewScalePolicy::floorFor(int height) const {
    // 800 rows give a floor of 0.5; at 400 rows or fewer the floor is 1, so the view is not scaled
    // down at all.
    const float rows =
        height > 0 ? static_cast<float>(options_.minRows) / static_cast<float>(height) : 1.0f;
    return std::clamp(std::max(rows, options_.minScale), 0.0f, 1.0f);
}

float ViewScalePolicy::frame(double seconds, int width, int height) {
    if (width <= 0 || height <= 0) return scale_;
    if (width != width_ || height != height_) {
        // The same number of 3D pixels as before: the same cost a frame.
        if (width_ > 0 && height_ > 0) {
            const double before = static_cast<double>(width_) * height_;
            const double now = static_cast<double>(width) * height;
            // Pixels go with the square of the scale: from 1000x500 to 2000x1000 a scale of 1
            // becomes 0.5.
            scale_ = static_cast<float>(scale_ * std::sqrt(before / now));
        }
        width_ = width;
        height_ = height;
        scale_ = std::clamp(scale_, floorFor(height), 1.0f);
        times_.clear();
        timed_ = 0;
    }
    if (warmUp_ < options_.warmUpFrames && warmedUp_ < options_.warmUpSeconds) {
        ++warmUp_;
        if (seconds > 0 && seconds <= options_.longestFrame) warmedUp_ += seconds;
        return scale_;
    }
    // Written as a negation so that a NaN time is dropped too.
    if (!(seconds > 0) || seconds > options_.longestFrame) return scale_;
    times_.push_back(seconds);
    timed_ += seconds;
    const int frames = static_cast<int>(times_.size());
    // At 0.2 s a frame, 8 frames make 1.6 s, so the reading comes then instead of after 30.
    if (frames >= options_.windowFrames ||
        (frames >= options_.leastFrames && timed_ >= options_.windowSeconds)) {
        auto middle = times_.begin() + static_cast<std::ptrdiff_t>(times_.size() / 2);
        std::nth_element(times_.begin(), middle, times_.end());
        const double median = *middle;
        times_.clear();
        timed_ = 0;
        read(median, height);
    }
    return scale_;
}

void ViewScalePolicy::read(double median, int height) {
    const float floor = floorFor(height);
    if (!started_) {
        // The device's speed at this scale: as if every bit of the frame were pixels, which
        // they mostly are where the frame is slow.
        started_ = true;
        // A median of four times the goal halves the scale, unless the floor is higher.
        if (median > options_.goalSeconds) {
            const double wanted = scale_ * std::sqrt(options_.goalSeconds / median);
            scale_ = std::clamp(static_cast<float>(wanted), floor, 1.0f);
        }
        return;
    }
    if (median > options_.goalSeconds * 1.1) {
        fullRateWindows_ = 0;
        // The larger factor is the gentler one: a median of twice the goal asks for about 0.71 but
        // gets 0.9.
        const double step = std::max(options_.stepDown, std::sqrt(options_.goalSeconds / median));
        scale_ = std::clamp(static_cast<float>(scale_ * step), floor, 1.0f);
    } else if (median <= options_.fullRateSeconds) {
        if (++fullRateWindows_ >= options_.windowsToRise) {
            fullRateWindows_ = 0;
            scale_ = std::clamp(static_cast<float>(scale_ * options_.stepUp), floor, 1.0f);
        }
    } else {
        // Between the full rate and 1.1 times the goal the scale holds, and the count of quick
        // windows starts over.
        fullRateWindows_ = 0;
    }
}

}  // namespace bl
