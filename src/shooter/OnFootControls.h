#pragma once

#include <array>
#include <cstdint>

namespace bl {

class Input;

// What the player asks of an on-foot character in one frame.
struct OnFootIntent {
    float moveX = 0, moveZ = 0;  // -1..1: right and forward of the camera
    bool run = false;
    float turnDegrees = 0;   // yaw to add (right positive)
    float pitchDegrees = 0;  // aim to raise (up positive)
    bool fire = false;       // the trigger is held
    bool reload = false;     // a reload was asked for this frame
};

// Where the on-screen controls of the on-foot set lie, in canvas points from the top left, for
// the input here and for drawing them. The defaults are those of a 1280 x 720 canvas without
// insets; within() keeps the stick at the safe area's lower left corner and the buttons at its
// lower right, under the thumbs, whatever the screen's shape.
struct TouchLayout {
    float joystickX = 200, joystickY = 540, joystickRadius = 120;
    float fireX = 1120, fireY = 540, fireRadius = 80;
    float reloadX = 1180, reloadY = 380, reloadRadius = 50;
    float runX = 960, runY = 610, runRadius = 55;
    // A finger that lands at or right of this line (and on no button) looks around.
    float lookFromX = 640;

    // The layout for a canvas whose safe area has its top left at (x, y) and is w x h.
    static TouchLayout within(float x, float y, float w, float h);
};
inline constexpr TouchLayout kTouchLayout{};
// The layout on the current world's canvas (kTouchLayout without a world).
TouchLayout touchLayout();

// What the on-screen controls showed at the last read, for drawing their pressed looks.
struct OnFootControlsShown {
    float knobX = 0, knobY = 0;  // -1..1 each, y down
    bool stick = false, fire = false, reload = false, run = false, look = false;
};
const OnFootControlsShown& onFootControlsShown();

// What the driver's `move` and `fire` hold, until the next such command.
struct ScriptedOnFoot {
    bool moveHeld = false;
    float moveX = 0, moveZ = 0;
    bool fire = false;
};
ScriptedOnFoot& scriptedOnFoot();

// Turns the frame's keys, mouse and fingers into an intent: WASD (or the arrows) move, Shift
// runs, the mouse axes aim, the left button fires, R reloads; on screen a joystick on the left,
// a fire, a reload and a run button on the right, and a drag on the right half to look.
class OnFootControls {
public:
    OnFootIntent read(const Input& input);

    float mouseDegrees = 2.0f;     // per unit of "Mouse X" / "Mouse Y"
    float dragDegrees = 0.25f;     // per canvas point dragged
    float runFromJoystick = 0.9f;  // a joystick pushed this far runs

    // For drawing: the knob's offset (-1..1 each, y down) and whether the fire button is held.
    float knobX() const { return knobX_; }
    float knobY() const { return knobY_; }
    bool fireHeld() const { return fireHeld_; }

private:
    enum class Role : uint8_t { None, Joystick, Fire, Reload, Run, Look };
    struct Tracked {
        int32_t id = -1;
        Role role = Role::None;
        float lastX = 0, lastY = 0;
    };
    Tracked* track(int32_t id);

    std::array<Tracked, 10> tracked_{};
    float knobX_ = 0, knobY_ = 0;
    bool fireHeld_ = false;
    bool pointerOnButton_ = false;  // the mouse went down on a HUD button
};

}  // namespace bl
