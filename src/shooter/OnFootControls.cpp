/*
 * Merges keyboard, mouse, fingers and the driver's script into one OnFootIntent per read(). Keys
 * and mouse axes are taken first, then fingers override or add to them, and the script comes last.
 * Finger roles last from frame to frame in tracked_, so read() has to run each frame to notice
 * lifts. What the controls should look like goes to a single shared record that the HUD draws
 * from.
 */
#include "shooter/OnFootControls.h"

#include <cmath>

#include "engine/Input.h"
#include "engine/World.h"
#include "ui/UiCanvas.h"

namespace bl {

namespace {

bool within(float x, float y, float cx, float cy, float radius) {
    const float dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

float keyAxis(const Input& input, const char* minusA, const char* minusB, const char* plusA,
              const char* plusB) {
    // Opposite keys held together cancel out to 0.
    float v = 0;
    if (input.keyHeld(minusA) || input.keyHeld(minusB)) v -= 1;
    if (input.keyHeld(plusA) || input.keyHeld(plusB)) v += 1;
    return v;
}

OnFootControlsShown g_shown;

}  // namespace

TouchLayout TouchLayout::within(float x, float y, float w, float h) {
    const TouchLayout reference;
    constexpr float kWidth = 1280, kHeight = 720;
    // How far the safe area's right and bottom edges lie from the reference canvas's. With x = 40
    // and w = 1600, dx is 360 and fireX becomes 1480, which is 160 from the right edge at 1640, as
    // 1120 is from 1280.
    const float dx = x + w - kWidth, dy = y + h - kHeight;
    TouchLayout l = reference;
    l.joystickX += x;
    l.joystickY += dy;
    l.fireX += dx;
    l.fireY += dy;
    l.reloadX += dx;
    l.reloadY += dy;
    l.runX += dx;
    l.runY += dy;
    l.lookFromX = x + w / 2;
    return l;
}

TouchLayout touchLayout() {
    if (!World::hasCurrent()) return kTouchLayout;
    const Rect safe = World::current().canvas().safeRect();
    return TouchLayout::within(safe.x, safe.y, safe.w, safe.h);
}

const OnFootControlsShown& onFootControlsShown() {
    return g_shown;
}

ScriptedOnFoot& scriptedOnFoot() {
    static ScriptedOnFoot scripted;
    return scripted;
}

OnFootControls::Tracked* OnFootControls::track(int32_t id) {
    // The whole array is searched for the id before a free slot is taken, as a free one may come
    // before the finger's own. With all ten slots in use the result is null and read() gives that
    // finger no role.
    for (auto& t : tracked_)
        if (t.id == id) return &t;
    for (auto& t : tracked_)
        if (t.id < 0) {
            t = Tracked{id, Role::None, 0, 0};
            return &t;
        }
    return nullptr;
}

OnFootIntent OnFootControls::read(const Input& input) {
    OnFootIntent intent;
    const TouchLayout l = touchLayout();
    OnFootControlsShown shown;

    // Keyboard and mouse.
    intent.moveX = keyAxis(input, "A", "Left", "D", "Right");
    intent.moveZ = keyAxis(input, "S", "Down", "W", "Up");
    intent.run = input.keyHeld("Left Shift") || input.keyHeld("Right Shift");
    intent.reload = input.keyWentDown("R");
    intent.turnDegrees = input.axis("Mouse X") * mouseDegrees;
    intent.pitchDegrees = input.axis("Mouse Y") * mouseDegrees;

    // Fingers: each keeps the role of the place it first touched.
    bool anyFinger = false;
    // Cleared on each read, so the knob returns to the centre once no finger steers it.
    knobX_ = knobY_ = 0;
    fireHeld_ = false;
    for (const Input::Finger& f : input.fingers()) {
        if (f.id < 0) continue;
        anyFinger = true;
        Tracked* t = track(f.id);
        if (!t) continue;
        if (t->role == Role::None) {
            // The buttons are tested before the look line because they lie to the right of it; the
            // other way round they would all act as look drags.
            if (within(f.x, f.y, l.fireX, l.fireY, l.fireRadius))
                t->role = Role::Fire;
            else if (within(f.x, f.y, l.reloadX, l.reloadY, l.reloadRadius))
                t->role = Role::Reload;
            else if (within(f.x, f.y, l.runX, l.runY, l.runRadius))
                t->role = Role::Run;
            else if (f.x >= l.lookFromX)
                t->role = Role::Look;
            else
                t->role = Role::Joystick;
            // Asked for only on the first touch, so a finger resting on the button doesn't ask
            // again.
            if (t->role == Role::Reload) intent.reload = true;
            // Starting from the touch point makes the first look delta 0 instead of a jump from
            // the slot's zeros.
            t->lastX = f.x;
            t->lastY = f.y;
        }
        switch (t->role) {
            case Role::Joystick: {
                float dx = (f.x - l.joystickX) / l.joystickRadius;
                float dy = (f.y - l.joystickY) / l.joystickRadius;
                const float length = std::sqrt(dx * dx + dy * dy);
                // Beyond the rim the offset is scaled back to length 1, keeping its direction.
                // `length` itself keeps the full distance for the run test below: 110 of 120
                // points is about 0.92 and runs, 90 is 0.75 and does not.
                if (length > 1.0f) {
                    dx /= length;
                    dy /= length;
                }
                knobX_ = dx;
                knobY_ = dy;
                shown.stick = !f.wentUp;
                intent.moveX = dx;
                // Screen y grows downwards, while forward is positive.
                intent.moveZ = -dy;
                if (length >= runFromJoystick) intent.run = true;
                break;
            }
            case Role::Fire:
                fireHeld_ = !f.wentUp;
                break;
            case Role::Reload:
                shown.reload = !f.wentUp;
                break;
            case Role::Run:
                // Held to run, as Shift is.
                intent.run = true;
                shown.run = !f.wentUp;
                break;
            case Role::Look:
                shown.look = !f.wentUp;
                // Added to the mouse's turn: a drag of 40 points to the right gives 10 degrees at
                // the default 0.25. Pitch is subtracted because an upward drag lowers y.
                intent.turnDegrees += (f.x - t->lastX) * dragDegrees;
                intent.pitchDegrees -= (f.y - t->lastY) * dragDegrees;
                break;
            default:
                break;
        }
        t->lastX = f.x;
        t->lastY = f.y;
        // Frees the slot, so a later touch with the same id chooses its role afresh.
        if (f.wentUp) *t = Tracked{};
    }
    // Roles of fingers that are gone (a slot reused, a missed lift) are forgotten.
    for (auto& t : tracked_) {
        if (t.id < 0) continue;
        bool present = false;
        for (const Input::Finger& f : input.fingers()) present = present || f.id == t.id;
        if (!present) t = Tracked{};
    }
    // The mouse button fires only when no finger is down (a touch also moves the pointer), and
    // not while it holds a button of the HUD down (the pause button is no trigger).
    if (input.pointerWentDown())
        pointerOnButton_ = input.pointerPlaced() && World::hasCurrent() &&
                           World::current().canvas().hit(input.pointerX(), input.pointerY());
    // pointerOnButton_ changes only on a new press, so a press that began on a HUD button doesn't
    // start firing when it slides off.
    intent.fire = fireHeld_ || (!anyFinger && input.pointerHeld() && !pointerOnButton_);

    const ScriptedOnFoot& s = scriptedOnFoot();
    // A scripted move replaces the player's, while scripted fire only adds to it.
    if (s.moveHeld) {
        intent.moveX = s.moveX;
        intent.moveZ = s.moveZ;
    }
    intent.fire = intent.fire || s.fire;
    shown.knobX = knobX_;
    shown.knobY = knobY_;
    // Fire and run light up for keys, mouse and script too, not just for a finger on the button.
    shown.fire = fireHeld_ || intent.fire;
    shown.run = shown.run || intent.run;
    g_shown = shown;
    return intent;
}

}  // namespace bl
