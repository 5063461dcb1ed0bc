/*
 * Shows the on-screen controls for the vehicle being driven. draw() asks playerDriving() whether
 * they belong on screen, then reads the shared layout and state and hands each control to
 * picture(), which turns canvas units into pixels. The UiRenderer and scale that picture() uses
 * are stored by draw() beforehand, so picture() must not run before it.
 */
#include "render/DrivingControlsRenderer.h"

#include <algorithm>
#include <cmath>

#include "cutscene/Timeline.h"
#include "engine/SceneObject.h"
#include "packages/vehicle/DrivingControls.h"
#include "packages/vehicle/MobileControlMode.h"
#include "packages/vehicle/VehicleController.h"
#include "render/UiRenderer.h"

namespace bl {

namespace {

constexpr float kRadians = 0.017453292519943295f;
constexpr float kKnobSize = 48;

bool playerDriving() {
    VehicleController* driven = VehicleController::driven();
    // A cutscene shows the story, not the controls.
    return driven && driven->enabled() && driven->engineRunning &&
           driven->object().activeInHierarchy() && !Timeline::anyPlaying(driven->world());
}

}  // namespace

void DrivingControlsRenderer::picture(const std::string& sprite, const CanvasRect& r, bool held) {
    const Rect px{r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_};
    // The sprite is asked for at its rounded pixel size, at least 1 even when a tiny scale rounds
    // to 0, while the quad keeps the unrounded rectangle. A 48-unit knob at scale 1.5 asks for 72
    // x 72.
    const int w = std::max(1, static_cast<int>(std::lround(px.w)));
    const int h = std::max(1, static_cast<int>(std::lround(px.h)));
    // Let go they stay out of the way of the road; held they light up under the thumb.
    const Colour tint = held ? Colour{1, 1, 1, 1} : Colour{1, 1, 1, 0.7f};
    if (const UiRenderer::Texture* t = ui_->sprite(sprite, w, h, nullptr)) ui_->quad(px, tint, t);
}

void DrivingControlsRenderer::draw(UiRenderer& ui, float scale) {
    if (!playerDriving()) return;
    ui_ = &ui;
    scale_ = scale;
    const DrivingControlsLayout& l = drivingControlsLayout();
    const DrivingControlsState& s = drivingControlsState();
    const MobileControlMode mode = mobileControlMode();
    if (mode == MobileControlMode::TouchScreen) {
        picture("touch_arrow_left", l.left, s.left);
        picture("touch_arrow_right", l.right, s.right);
    } else if (mode == MobileControlMode::SteeringWheel) {
        const float r = l.wheelRadius;
        picture("steering_wheel", {l.wheelX - r, l.wheelY - r, 2 * r, 2 * r}, s.wheelHeld);
        // The knob on the rim shows how far the wheel is turned (0 straight up).
        const float a = s.wheelAngle * kRadians, rim = r * 0.8f;
        // Canvas y grows downwards, hence the minus. With a wheel radius of 100 the knob circles
        // at 80: angle 0 puts it 80 above the centre, angle 90 puts it 80 to the right.
        const float kx = l.wheelX + std::sin(a) * rim, ky = l.wheelY - std::cos(a) * rim;
        picture("steering_knob", {kx - kKnobSize / 2, ky - kKnobSize / 2, kKnobSize, kKnobSize},
                true);
    }
    picture("pedal_brake", l.brake, s.brake);
    picture("pedal_gas", l.gas, s.gas);
}

}  // namespace bl
