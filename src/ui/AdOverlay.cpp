/*
 * Works out where the parts of the ad overlay lie on a canvas and which control a point hits, and
 * holds the installed overlay and the player-present flag. A view is cleared, given its banners
 * and cover, and laid out last, because layOut chooses the rectangles by the cover; controlAt then
 * tests points against them.
 */
#include "ui/AdOverlay.h"

#include <algorithm>

namespace bl {

namespace {

// Not owned: setCurrent only stores the pointer, so an overlay has to be replaced or set to null
// here before it is destroyed.
AdOverlay* installed = nullptr;
bool present = false;

constexpr float kCloseSize = 72;
constexpr float kCloseMargin = 24;
constexpr float kDialogWidth = 720, kDialogHeight = 400;
constexpr float kChoiceWidth = 300, kChoiceHeight = 96;
constexpr float kAdaptiveHeight = 50;

}  // namespace

void AdOverlayView::clear() {
    banners.clear();
    cover = Cover::None;
    secondsLeft = 0;
    watchSeconds = 0;
    rewardEarned = false;
    screen = closeButton = dialog = acceptButton = declineButton = Rect{};
}

void AdOverlayView::layOut(Vec2 canvas) {
    // controlAt tests all three buttons whatever the cover is, so a rectangle left from an earlier
    // cover would still take taps.
    screen = closeButton = dialog = acceptButton = declineButton = Rect{};
    if (cover == Cover::None) return;
    screen = Rect{0, 0, canvas.x, canvas.y};
    if (cover == Cover::ConsentForm) {
        dialog = Rect{(canvas.x - kDialogWidth) / 2, (canvas.y - kDialogHeight) / 2, kDialogWidth,
                      kDialogHeight};
        const float y = dialog.y + dialog.h - kChoiceHeight - 32;
        // The 720 wide dialog less two buttons of 300 leaves 120, split into three gaps of 40:
        // decline starts 40 from the dialog's left edge, accept at 80 + 300 = 380.
        const float gap = dialog.w - 2 * kChoiceWidth;
        declineButton = Rect{dialog.x + gap / 3, y, kChoiceWidth, kChoiceHeight};
        acceptButton = Rect{dialog.x + gap * 2 / 3 + kChoiceWidth, y, kChoiceWidth, kChoiceHeight};
        return;
    }
    closeButton = Rect{canvas.x - kCloseSize - kCloseMargin, kCloseMargin, kCloseSize, kCloseSize};
}

AdOverlayView::Control AdOverlayView::controlAt(float x, float y) const {
    if (cover != Cover::None) {
        if (closeButton.contains(x, y)) return Control::Close;
        if (acceptButton.contains(x, y)) return Control::ConsentAccept;
        if (declineButton.contains(x, y)) return Control::ConsentDecline;
        return Control::Shield;  // a cover takes every tap
    }
    // Without a cover only the banners take taps; a point beside them gives None.
    for (const Banner& b : banners)
        if (b.rect.contains(x, y)) return Control::Shield;
    return Control::None;
}

Rect bannerRect(const AdSize& size, AdPosition position, Vec2 canvas) {
    float w = size.width == AdSize::kFullWidth ? canvas.x : static_cast<float>(size.width);
    float h = size.adaptive ? kAdaptiveHeight : static_cast<float>(size.height);
    // A banner of 728 on a canvas 320 wide becomes 320 wide, which keeps x at 0 and not below it.
    // The canvas must not be negative, since clamp needs its lower bound to be no greater than the
    // upper.
    w = std::clamp(w, 0.0f, canvas.x);
    h = std::clamp(h, 0.0f, canvas.y);
    // Starts at the top centre, so the cases below set only the coordinates that differ and Top
    // sets none.
    float x = (canvas.x - w) / 2, y = 0;
    switch (position) {
        case AdPosition::Top:
            break;
        case AdPosition::Bottom:
            y = canvas.y - h;
            break;
        case AdPosition::TopLeft:
            x = 0;
            break;
        case AdPosition::TopRight:
            x = canvas.x - w;
            break;
        case AdPosition::BottomLeft:
            x = 0, y = canvas.y - h;
            break;
        case AdPosition::BottomRight:
            x = canvas.x - w, y = canvas.y - h;
            break;
        case AdPosition::Center:
            y = (canvas.y - h) / 2;
            break;
    }
    return Rect{x, y, w, h};
}

AdOverlay* AdOverlay::current() {
    return installed;
}

void AdOverlay::setCurrent(AdOverlay* overlay) {
    installed = overlay;
}

bool AdOverlay::playerPresent() {
    return present;
}

void AdOverlay::setPlayerPresent(bool value) {
    present = value;
}

}  // namespace bl
