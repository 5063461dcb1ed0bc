#pragma once

#include <vector>

namespace bl {

// The scale of the canvas the 3D view is drawn at, chosen to hold a frame-rate goal where the
// cost of a frame is its pixels (a phone's canvas at three device pixels a pixel, a large
// desktop window); the UI is drawn at full sharpness over it whatever this says.
//
// It starts from the device's measured speed: the first frames after a warm-up are timed at
// full scale (a window of frames, or of time where they are slow, so that a slow device is
// helped within seconds) and the scale that would bring them to the goal, if all of their time were
// pixels, is taken at once. From then on it moves slowly: a little down after a window of frames
// whose median misses the goal, a little up after several windows that held the display's full
// rate. It never goes below a readable floor (a least number of pixel rows, a least scale) nor
// above 1. A new canvas size keeps the number of 3D pixels it had.
class ViewScalePolicy {
public:
    struct Options {
        double goalSeconds = 1.0 / 55;      // the frame time to hold
        double fullRateSeconds = 1.0 / 57;  // a frame at least this quick: the display's rate
        int warmUpFrames = 20;              // not timed: the first screen's loads and compiles
        double warmUpSeconds = 1.0;         // or this long, where frames are slow
        int windowFrames = 30;              // frames whose median is one reading
        double windowSeconds = 1.5;         // or this long, of at least `leastFrames` frames
        int leastFrames = 8;
        int windowsToRise = 3;  // readings at the full rate before a step up
        double stepDown = 0.9;  // at most, per reading that misses
        double stepUp = 1.05;
        int minRows = 400;  // the 3D view keeps at least this many pixel rows
        float minScale = 0.25f;
        // Longer frames (a hidden tab, a debugger) are not read; a slow device's are.
        double longestFrame = 4.0;
    };

    ViewScalePolicy() : ViewScalePolicy(Options{}) {}
    explicit ViewScalePolicy(Options options);

    // Once a frame: the real time the last frame took and the canvas's size in pixels; gives
    // the scale to draw the next frame's 3D view at.
    float frame(double seconds, int width, int height);
    float scale() const { return scale_; }
    // The least scale for a canvas of that height.
    float floorFor(int height) const;

private:
    void read(double median, int height);

    Options options_;
    float scale_ = 1;
    int width_ = 0, height_ = 0;
    int warmUp_ = 0;
    double warmedUp_ = 0;   // seconds of warm-up frames
    double timed_ = 0;      // seconds of the frames in times_
    bool started_ = false;  // the first reading has set the scale
    int fullRateWindows_ = 0;
    std::vector<double> times_;
};

}  // namespace bl
