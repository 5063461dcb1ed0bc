/*
 * Lays out the scene's UI objects and turns pointer and key input into button presses. collect()
 * walks the hierarchy from the roots, handing each rectangle down to the children, and yields
 * elements from back to front; hit() and handleKeys() search that list from its end, so the
 * topmost comes first. The ad overlay is asked before any button. A tap spans two events: the
 * press stores what it landed on in held_ or heldOverlay_, and the release acts only if it finds
 * the same thing there.
 */
#include "ui/UiCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "ui/Widgets.h"

namespace bl {

float UiCanvas::scaleFor(int windowWidth, int windowHeight) {
    // The shorter side counts, so a turned window keeps its scale: 2340 x 1080 and 1080 x 2340
    // both give 1.5, and canvases of 1560 x 720 and 720 x 1560.
    return static_cast<float>(std::min(windowWidth, windowHeight)) / kReferenceHeight;
}

Vec2 UiCanvas::sizeFor(int windowWidth, int windowHeight) {
    const float scale = scaleFor(windowWidth, windowHeight);
    // A window with a side of zero has no scale to divide by; the reference size stands in.
    if (!(scale > 0)) return {kReferenceWidth, kReferenceHeight};
    return {static_cast<float>(windowWidth) / scale, static_cast<float>(windowHeight) / scale};
}

void UiCanvas::setSafeInsets(SafeInsets insets) {
    // A NaN or negative inset would spread through every rectangle laid out from safeRect(), so it
    // becomes 0 here, before it is stored.
    auto clean = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    insets_ = {clean(insets.left), clean(insets.top), clean(insets.right), clean(insets.bottom)};
}

void UiCanvas::setSafeInsetsInPixels(SafeInsets pixels, int windowWidth, int windowHeight) {
    float scale = scaleFor(windowWidth, windowHeight);
    if (!(scale > 0)) scale = 1;
    setSafeInsets(
        {pixels.left / scale, pixels.top / scale, pixels.right / scale, pixels.bottom / scale});
}

Rect UiCanvas::safeRect() const {
    // A device that claims to cover most of the screen is not believed: half stays usable.
    auto fit = [](float a, float b, float side, float& from, float& length) {
        const float most = side / 2;
        // Both insets shrink by one factor and so keep their proportion. On a side of 1280, insets
        // 800 and 480 add up to 1280, over the 640 allowed: k is 0.5, they become 400 and 240, and
        // 640 stays.
        const float k = a + b > most ? most / (a + b) : 1.0f;
        from = a * k;
        length = side - (a + b) * k;
    };
    Rect r;
    fit(insets_.left, insets_.right, size_.x, r.x, r.w);
    fit(insets_.top, insets_.bottom, size_.y, r.y, r.h);
    return r;
}

Rect UiCanvas::placeIn(const RectTransform& own, const Rect& parent) const {
    // Anchors measure from the parent's part of the safe area; an axis on which the object
    // stretches across the whole parent takes the parent's whole extent.
    const Rect safe = safeRect();
    // Each axis is decided by itself: a bar across the full width may run under a notch at the
    // side while its height is still measured from the safe area.
    auto axis = [](bool stretch, float from, float length, float safeFrom, float safeLength,
                   float& outFrom, float& outLength) {
        outFrom = from;
        outLength = length;
        if (stretch) return;
        // The overlap of parent and safe area. With a parent from 0 to 1280 and a safe area from
        // 60 to 1220, right-anchored objects measure from 1220. Where the two do not meet, the
        // length is 0, never negative.
        const float lo = std::max(from, safeFrom);
        const float hi = std::min(from + length, safeFrom + safeLength);
        outFrom = lo;
        outLength = std::max(0.0f, hi - lo);
    };
    Rect box;
    axis(own.anchorMin.x <= 0 && own.anchorMax.x >= 1, parent.x, parent.w, safe.x, safe.w, box.x,
         box.w);
    axis(own.anchorMin.y <= 0 && own.anchorMax.y >= 1, parent.y, parent.h, safe.y, safe.h, box.y,
         box.h);
    return own.layout(box);
}

std::optional<Rect> UiCanvas::rectOf(const SceneObject& object) const {
    const auto* own = object.getComponent<RectTransform>();
    // The search below relies on this: an ancestor that gives nullopt is skipped and the next one
    // up is tried.
    if (!own) return std::nullopt;
    // The nearest ancestor with a rectangle; objects between pass theirs through.
    for (const SceneObject* a = object.parent(); a; a = a->parent())
        if (auto r = rectOf(*a)) return placeIn(*own, *r);
    return placeIn(*own, Rect{0, 0, size_.x, size_.y});
}

bool UiCanvas::placeAt(SceneObject& object, const Rect& target) const {
    auto* own = object.getComponent<RectTransform>();
    if (!own) return false;
    // Sized, then moved, by the differences: both are linear in the fields.
    if (auto now = rectOf(object)) own->size += Vec2(target.w - now->w, target.h - now->h);
    // Measured again because the resize has moved the corner: with pivot 0.5, a width grown by 40
    // shifts x by -20.
    if (auto sized = rectOf(object)) own->offset += Vec2(target.x - sized->x, target.y - sized->y);
    return true;
}

void UiCanvas::collect(SceneObject& object, const Rect* parent, std::vector<UiElement>& out) const {
    if (!object.activeInHierarchy()) return;
    // Without a RectTransform the parent's rectangle goes on to the children unchanged. Otherwise
    // this points at the local below, which outlives the calls that use it, as the children are
    // collected before this one returns.
    const Rect* inside = parent;
    Rect rect;
    if (const auto* own = object.getComponent<RectTransform>()) {
        rect = placeIn(*own, parent ? *parent : Rect{0, 0, size_.x, size_.y});
        inside = &rect;
        UiElement e;
        e.object = &object;
        e.rect = rect;
        bool mayDraw = false;  // it has a picture or a text, enabled or not
        for (const auto& c : object.components()) {
            const auto* i = dynamic_cast<const Image*>(c.get());
            const auto* t = dynamic_cast<const Text*>(c.get());
            // Counted before the enabled test, to tell a button whose pictures are all off from
            // one that has none; the latter stays pressable.
            mayDraw = mayDraw || i || t;
            if (!c->enabled()) continue;
            // The first enabled component of each kind represents the object; further ones are not
            // listed.
            if (i && !e.image) e.image = i;
            if (t && !e.text) e.text = t;
            if (auto* b = dynamic_cast<const Button*>(c.get()); b && !e.button) e.button = b;
        }
        // A button whose picture and text are switched off (a HUD hidden for a cutscene) is
        // not on screen: no tap or key reaches it, though the rules may still press it.
        if (mayDraw && !e.image && !e.text) e.button = nullptr;
        if (e.button) {
            if (!e.button->interactable()) {
                e.look = ButtonLook::Disabled;
                e.tint = e.button->disabledColour;
            } else if (held_.get() == e.button) {
                e.look = ButtonLook::Pressed;
                e.tint = e.button->pressedColour;
            } else {
                e.tint = e.button->normalColour;
            }
        }
        if (e.image || e.text || e.button) out.push_back(e);
    }
    // Children follow their parent in the list, so they are drawn over it and win the tap where
    // both are hit.
    for (SceneObject* child : object.children()) collect(*child, inside, out);
}

void UiCanvas::appendRoots(bool survivors, std::vector<UiElement>& out) const {
    for (SceneObject* root : world_.roots())
        if (root->survivesSceneChanges() == survivors) collect(*root, nullptr, out);
}

void UiCanvas::elements(std::vector<UiElement>& out) const {
    out.clear();
    // The surviving roots go last and so lie on top, for drawing and for taps alike.
    appendRoots(false, out);
    appendRoots(true, out);
}

AdOverlayView::Control UiCanvas::overlayAt(float x, float y) const {
    const AdOverlay* overlay = AdOverlay::current();
    if (!overlay) return AdOverlayView::Control::None;
    // Read afresh at every call, so a release is tested against what is on screen then, not at the
    // time of the press.
    overlay->view(size_, overlay_);
    return overlay_.controlAt(x, y);
}

Button* UiCanvas::hit(float x, float y) const {
    if (overlayAt(x, y) != AdOverlayView::Control::None) return nullptr;
    elements(scratch_);
    for (auto e = scratch_.rbegin(); e != scratch_.rend(); ++e) {
        // An element with only a text lets the tap through to what lies beneath.
        if (!(e->image || e->button) || !e->rect.contains(x, y)) continue;
        // This may be nullptr: a plain picture ends the search too. A button that cannot be
        // pressed also takes the tap, since canPress() is left to the caller.
        return const_cast<Button*>(e->button);
    }
    return nullptr;
}

void UiCanvas::handleInput(const Input& input) {
    handlePointer(input);
    if (input.anyKeyWentDown()) handleKeys(input);
}

void UiCanvas::handleKeys(const Input& input) {
    elements(scratch_);
    // Each key presses one button: the topmost (the panel's, over the HUD's beneath it).
    std::vector<const std::string*> used;
    std::vector<Button*> pressing;
    for (auto e = scratch_.rbegin(); e != scratch_.rend(); ++e) {
        if (!e->button || e->button->key.empty() || !input.keyWentDown(e->button->key)) continue;
        bool taken = false;
        for (const std::string* k : used) taken = taken || *k == e->button->key;
        if (taken) continue;
        // The key is claimed even if this button cannot be pressed, so a disabled button on a
        // panel keeps the key from the one beneath.
        used.push_back(&e->button->key);
        if (e->button->canPress()) pressing.push_back(const_cast<Button*>(e->button));
    }
    // Pressed after the search: a binding may change what is on the canvas.
    std::vector<Ref<Button>> held(pressing.begin(), pressing.end());
    // Each button is checked again at its turn, since an earlier press in this loop may have
    // removed or disabled it.
    for (const Ref<Button>& b : held)
        if (Button* button = b.get(); button && button->canPress()) button->press();
}

void UiCanvas::handlePointer(const Input& input) {
    if (!input.pointerWentDown() && !input.pointerWentUp()) return;
    // Until the platform has said where the pointer is, a button press hits nothing.
    const bool placed = input.pointerPlaced();
    using Control = AdOverlayView::Control;
    const double now = world_.clock().realTime;
    // The press is handled before the release, so a tap that begins and ends within one frame
    // still counts.
    if (input.pointerWentDown()) {
        heldOverlay_ = placed ? overlayAt(input.pointerX(), input.pointerY()) : Control::None;
        Button* b = placed ? hit(input.pointerX(), input.pointerY()) : nullptr;
        held_ = Ref<Button>(b && b->canPress() ? b : nullptr);
        // A negative lastPressTime_ means nothing has been pressed yet. After a press at 10.0 s, a
        // tap going down at 10.2 is guarded and one at 10.4 is not.
        const bool guarded = AdOverlay::playerPresent() && lastPressTime_ >= 0 &&
                             now - lastPressTime_ < kTapGuardSeconds;
        // Repeated taps on one control stay possible. An overlay control is compared with the last
        // overlay control; anything else, the shield included, by its button.
        const bool samePlace =
            heldOverlay_ == Control::None || heldOverlay_ == Control::Shield
                ? lastPressedOverlay_ == Control::None && held_.get() == lastPressed_.get()
                : heldOverlay_ == lastPressedOverlay_;
        // Dropping both holds is enough: the release then finds nothing to press, however late it
        // comes.
        if (guarded && !samePlace) {
            heldOverlay_ = Control::None;
            held_ = Ref<Button>();
        }
    }
    if (input.pointerWentUp()) {
        // An overlay's control is pressed like a button: down and up on it.
        const Control held = heldOverlay_;
        heldOverlay_ = Control::None;
        if (held != Control::None && held != Control::Shield && placed &&
            overlayAt(input.pointerX(), input.pointerY()) == held) {
            // Noted before the press runs, as the press may change what is on screen. lastPressed_
            // and lastPressedOverlay_ are set together so that only one names the last control.
            lastPressTime_ = now;
            lastPressed_ = Ref<Button>();
            lastPressedOverlay_ = held;
            if (AdOverlay* overlay = AdOverlay::current()) overlay->press(held);
        }
        // hit() gives no button where the overlay has something, so a tap that went down on the
        // overlay holds none here.
        Button* pressed = held_.get();
        held_ = Ref<Button>();
        if (pressed && placed && hit(input.pointerX(), input.pointerY()) == pressed &&
            pressed->canPress()) {
            lastPressTime_ = now;
            lastPressed_ = Ref<Button>(pressed);
            lastPressedOverlay_ = Control::None;
            pressed->press();
        }
    }
}

}  // namespace bl
