#pragma once

#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "ui/AdOverlay.h"
#include "ui/RectTransform.h"

namespace bl {

class Button;
class Image;
class Input;
class SceneObject;
class Text;
class World;

// How a button looks this frame.
enum class ButtonLook { Normal, Pressed, Disabled };

// One thing the UI draws, with everything the drawing needs.
struct UiElement {
    SceneObject* object = nullptr;
    Rect rect;                       // on the canvas, in canvas units
    const Image* image = nullptr;    // enabled, or nullptr
    const Text* text = nullptr;      // enabled, or nullptr
    const Button* button = nullptr;  // enabled, or nullptr
    ButtonLook look = ButtonLook::Normal;
    Colour tint;  // the button's tint for its look; white without a button
};

// The UI canvas: every object with a RectTransform is laid out on it, inside the rectangle of
// its nearest ancestor that has one (the whole canvas for none). The canvas is the 1280 x 720
// reference scaled to the window by its shorter side: a window of another shape than 16:9
// widens the canvas along its longer side, so the reference always fits and nothing is cut.
// Headless, and in any 16:9 window, it is exactly 1280 x 720.
class UiCanvas {
public:
    static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;

    // Canvas units to pixels for a window of that size, and the canvas size it gives.
    static float scaleFor(int windowWidth, int windowHeight);
    static Vec2 sizeFor(int windowWidth, int windowHeight);

    explicit UiCanvas(World& world) : world_(world) {}

    Vec2 size() const { return size_; }
    void setSize(Vec2 size) { size_ = size; }  // the window, when it changes shape

    // The rectangle of an object with a RectTransform (active or not), else nullopt.
    std::optional<Rect> rectOf(const SceneObject& object) const;

    // What is drawn, in draw order (back to front): objects active in the hierarchy that have a
    // RectTransform and an image, a text or a button, in hierarchy order; the scene's roots
    // first, then the objects kept across scenes (overlays such as the ad screens).
    void elements(std::vector<UiElement>& out) const;

    // The button a click at (x, y) lands on: the last element in draw order under the point
    // that has an image or a button takes the click (a picture on top shields what is below);
    // nullptr when that is no button or nothing. The ad overlay lies over everything.
    Button* hit(float x, float y) const;
    // What of the ad overlay (banners, a full-screen ad, the consent form) is at (x, y).
    AdOverlayView::Control overlayAt(float x, float y) const;

    // Frame step, after input is sampled: a press and release of the primary pointer on the
    // same button that can be pressed runs its binding, as the driver's `press` does; so does
    // a key going down that a button names, for the topmost such button that can be pressed.
    void handleInput(const Input& input);

    // A person's quick second tap lands on whatever the first one put under the finger (Buy,
    // then the Select that takes its place). While a person is at the screen
    // (AdOverlay::playerPresent), for this long in real time after a press, a tap that goes
    // down on anything but the control just pressed is nobody's. A script's taps are exact.
    static constexpr double kTapGuardSeconds = 0.35;

private:
    void handlePointer(const Input& input);
    void handleKeys(const Input& input);
    void collect(SceneObject& object, const Rect& parent, std::vector<UiElement>& out) const;
    void appendRoots(bool survivors, std::vector<UiElement>& out) const;

    World& world_;
    Vec2 size_{kReferenceWidth, kReferenceHeight};
    Ref<Button> held_;  // the button the pointer went down on, while it is down
    AdOverlayView::Control heldOverlay_ = AdOverlayView::Control::None;
    double lastPressTime_ = -1;  // real time of the last press by the pointer, or -1
    Ref<Button> lastPressed_;    // what that press pressed: a button or an overlay's control
    AdOverlayView::Control lastPressedOverlay_ = AdOverlayView::Control::None;
    mutable AdOverlayView overlay_;
    mutable std::vector<UiElement> scratch_;
};

}  // namespace bl
