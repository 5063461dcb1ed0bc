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

// How far the device's safe area lies in from each edge of the canvas (a notch, rounded
// corners, a gesture bar), in canvas units.
struct SafeInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const SafeInsets&, const SafeInsets&) = default;
};

// The UI canvas: every object with a RectTransform is laid out on it, inside the rectangle of
// its nearest ancestor that has one (the whole canvas for none). The canvas is 720 units high
// (the shorter side of the window is 720 units) and as wide as the window's shape: 1280 at
// 16:9, 1560 at 19.5:9, 960 at 4:3. Anchors measure from the part of the parent inside the
// device's safe area, so corner and edge elements sit at the real corners and edges less what
// the device covers; on an axis where an object stretches across its whole parent it takes the
// parent's whole extent, so a backdrop or a letterbox bar covers the notch too. Headless it is
// 1280 x 720 unless the driver is given a window's size.
class UiCanvas {
public:
    static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
    // The smallest side of a touch target: 48 CSS px on a phone 360 CSS px high in landscape,
    // the shortest common one (about 9 mm).
    static constexpr float kMinTouchTarget = 96;

    // Canvas units to pixels for a window of that size, and the canvas size it gives.
    static float scaleFor(int windowWidth, int windowHeight);
    static Vec2 sizeFor(int windowWidth, int windowHeight);

    explicit UiCanvas(World& world) : world_(world) {}

    Vec2 size() const { return size_; }
    void setSize(Vec2 size) { size_ = size; }  // the window, when it changes shape
    // The safe area's insets in canvas units; negative or non-finite ones count as 0.
    void setSafeInsets(SafeInsets insets);
    // Insets given in window pixels for a window of that size.
    void setSafeInsetsInPixels(SafeInsets pixels, int windowWidth, int windowHeight);
    SafeInsets safeInsets() const { return insets_; }
    // The part of the canvas the device leaves uncovered; insets that would leave less than
    // half of a side are scaled down to leave that.
    Rect safeRect() const;

    // The rectangle of an object with a RectTransform (active or not), else nullopt.
    std::optional<Rect> rectOf(const SceneObject& object) const;

    // Moves and sizes the RectTransform of `object` so that its rectangle is `target`, whatever
    // its anchors and pivot; false when it has none.
    bool placeAt(SceneObject& object, const Rect& target) const;

    // What is drawn, in draw order (back to front): objects active in the hierarchy that have a
    // RectTransform and an image, a text or a button, in hierarchy order; the scene's roots
    // first, then the objects kept across scenes (overlays such as the ad screens). A button
    // whose own pictures and texts are all switched off is hidden by drawing and not listed.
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
    void collect(SceneObject& object, const Rect* parent, std::vector<UiElement>& out) const;
    void appendRoots(bool survivors, std::vector<UiElement>& out) const;
    Rect placeIn(const RectTransform& own, const Rect& parent) const;

    World& world_;
    Vec2 size_{kReferenceWidth, kReferenceHeight};
    SafeInsets insets_;
    Ref<Button> held_;  // the button the pointer went down on, while it is down
    AdOverlayView::Control heldOverlay_ = AdOverlayView::Control::None;
    double lastPressTime_ = -1;  // real time of the last press by the pointer, or -1
    Ref<Button> lastPressed_;    // what that press pressed: a button or an overlay's control
    AdOverlayView::Control lastPressedOverlay_ = AdOverlayView::Control::None;
    mutable AdOverlayView overlay_;
    mutable std::vector<UiElement> scratch_;
};

}  // namespace bl
