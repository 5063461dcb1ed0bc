#pragma once

#include <string>

#include "engine/Math.h"
#include "ui/AdOverlay.h"

namespace bl {

class UiRenderer;

// Draws what the ad and consent SDKs have on screen, over the whole UI: each banner as a
// labelled test strip in its slot, a full-screen ad as a cover with its close button (and a
// rewarded ad's countdown), the consent form as a dialog with its two choices. It draws the
// overlay's own state, the same the canvas hit-tests taps against.
class AdOverlayRenderer {
public:
    void draw(UiRenderer& ui, Vec2 canvas, float scale);

private:
    void banner(const AdOverlayView::Banner& banner);
    void cover();
    void consentForm();
    void box(const Rect& canvasRect, const Colour& colour);
    void words(const std::string& text, float fontSize, const Rect& canvasRect,
               const Colour& colour);
    void picture(const std::string& sprite, const Rect& canvasRect);

    UiRenderer* ui_ = nullptr;
    float scale_ = 1;
    AdOverlayView view_;
};

}  // namespace bl
