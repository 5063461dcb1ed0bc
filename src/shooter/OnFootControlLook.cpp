/*
 * Draws the touch controls from the same two sources as the input: touchLayout() gives the place
 * and onFootControlsShown() the held state left by the last OnFootControls::read(). Each
 * lateUpdate works the rectangle out again, so a changed safe area is followed without any event.
 */
#include "shooter/OnFootControlLook.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "shooter/OnFootControls.h"
#include "ui/UiCanvas.h"
#include "ui/Widgets.h"

namespace bl {

namespace {

constexpr float kKnobRadius = 50;

Rect around(float x, float y, float radius) {
    return Rect{x - radius, y - radius, 2 * radius, 2 * radius};
}

}  // namespace

bool OnFootControlLook::place() {
    const TouchLayout l = touchLayout();
    const OnFootControlsShown& shown = onFootControlsShown();
    Rect target;
    bool held = false, tinted = true;
    if (role == "stick") {
        target = around(l.joystickX, l.joystickY, l.joystickRadius);
        held = shown.stick;
    } else if (role == "knob") {
        // The knob offset is a fraction of the stick's radius: 0.5 to the right puts the centre at
        // 200 + 0.5 * 120 = 260 in the default layout.
        target = around(l.joystickX + shown.knobX * l.joystickRadius,
                        l.joystickY + shown.knobY * l.joystickRadius, kKnobRadius);
        held = shown.stick;
    } else if (role == "fire") {
        target = around(l.fireX, l.fireY, l.fireRadius);
        held = shown.fire;
    } else if (role == "reload") {
        target = around(l.reloadX, l.reloadY, l.reloadRadius);
        held = shown.reload;
    } else if (role == "run") {
        target = around(l.runX, l.runY, l.runRadius);
        held = shown.run;
    } else if (role == "look") {
        // A pad in the right half above the buttons, where a drag looks round.
        const Rect safe = world().canvas().safeRect();
        const float right = safe.x + safe.w - 24;
        const float top = safe.y + 140;
        const float bottom = l.reloadY - l.reloadRadius - 24;
        // At most 420 wide, and at least 40 inside the line where look touches begin. On a 1280 x
        // 720 canvas without insets left is max(680, 836) = 836, right 1256, top 140 and bottom
        // 306. A small safe area could turn the differences negative, so they stop at 0.
        const float left = std::max(l.lookFromX + 40, right - 420);
        target = Rect{left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
        held = shown.look;
    } else if (role == "pause") {
        // Where the driving HUD has its pause button; the button draws its own pressed look.
        const Rect safe = world().canvas().safeRect();
        target = Rect{safe.x + 24, safe.y + 24, 104, 104};
        tinted = false;
    } else {
        // An unknown role leaves the object where it is.
        return false;
    }
    if (!world().canvas().placeAt(object(), target)) return false;
    if (auto* image = tinted ? object().getComponent<Image>() : nullptr) {
        // Only the alpha is replaced, so the image keeps its own tint.
        Colour c = image->colour();
        c.a = held ? 1.0f : restingAlpha;
        image->setColour(c);
    }
    return true;
}

void OnFootControlLook::lateUpdate() {
    place();
}

void OnFootControlLook::registerClass(Registry& r) {
    r.addClass<OnFootControlLook>("OnFootControlLook")
        .field("role", &OnFootControlLook::role)
        .field("restingAlpha", &OnFootControlLook::restingAlpha);
}

}  // namespace bl
