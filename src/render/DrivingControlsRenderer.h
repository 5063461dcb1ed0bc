#pragma once

#include <string>

#include "engine/Math.h"
#include "packages/vehicle/DrivingControls.h"

namespace bl {

class UiRenderer;

// Draws the on-screen driving controls while the player drives: the arrows and pedals in
// touch-screen mode, the wheel (its knob turned to the wheel's angle) and pedals in
// steering-wheel mode, pedals alone otherwise. A held control is drawn brighter. Drawn under
// the UI canvas, so the panels' backdrops cover it.
class DrivingControlsRenderer {
public:
    void draw(UiRenderer& ui, float scale);

private:
    void picture(const std::string& sprite, const CanvasRect& r, bool held);

    UiRenderer* ui_ = nullptr;
    float scale_ = 1;
};

}  // namespace bl
