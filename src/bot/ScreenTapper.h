#pragma once

namespace bl {

class SceneObject;
class World;

// Taps on-screen buttons as a finger does: down on the centre of the button's rectangle in
// one frame, up in the next. One tap at a time.
class ScreenTapper {
public:
    // Call before each frame: lets go of the last frame's tap.
    void beforeFrame(World& world);
    // Taps `button` in this frame if it can be pressed and no tap is under way; true if it did.
    bool tap(World& world, const SceneObject* button);
    void reset() { fingerDown_ = false; }

private:
    bool fingerDown_ = false;
};

}  // namespace bl
