#include "frontend/BackGesture.h"

#include <vector>

#include "engine/World.h"
#include "ui/UiCanvas.h"
#include "ui/Widgets.h"

namespace bl {

namespace {

constexpr const char* kPauseKey = "Escape";

}  // namespace

bool BackGesture::pauses(World& world) {
    std::vector<UiElement> elements;
    world.canvas().elements(elements);
    // The button Escape would reach: the topmost that names it (UiCanvas's keys); the pause
    // panel's resume lies over the pause button, so a paused level is not paused again.
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
        if (!e->button || e->button->key != kPauseKey) continue;
        return e->button->operation == "pause" && e->button->canPress();
    }
    return false;
}

bool BackGesture::press(World& world) {
    if (!pauses(world)) return false;
    world.input().queueKey(kPauseKey, true);
    world.input().queueKey(kPauseKey, false);
    return true;
}

}  // namespace bl
