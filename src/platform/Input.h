#pragma once

#include <string_view>

namespace bl {

// The pointer as sampled at the start of a frame's updates.
class Input {
public:
    bool pointerWentDown() const { return down_; }  // the primary button went down this frame
    bool pointerWentUp() const { return up_; }      // and up
    bool pointerHeld() const { return held_; }
    // "Mouse X" or "Mouse Y": the pointer's movement this frame; 0 for any other name.
    float axis(std::string_view name) const;

    // The platform (window or driver) reports what happens before the next frame.
    void queuePointerDown() { pendingDown_ = true; }
    void queuePointerUp() { pendingUp_ = true; }
    void queuePointerMove(float dx, float dy) {
        pendingDx_ += dx;
        pendingDy_ += dy;
    }
    // Frame step: what was queued becomes this frame's input.
    void sample();

private:
    bool down_ = false, up_ = false, held_ = false;
    float dx_ = 0, dy_ = 0;
    bool pendingDown_ = false, pendingUp_ = false;
    float pendingDx_ = 0, pendingDy_ = 0;
};

}  // namespace bl
