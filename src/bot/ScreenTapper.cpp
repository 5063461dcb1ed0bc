/*
 * Queues pointer events on the world's input; fingerDown_ carries a press from tap to the next
 * beforeFrame, and until then further taps are refused.
 */
#include "bot/ScreenTapper.h"

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "ui/UiCanvas.h"
#include "ui/Widgets.h"

namespace bl {

void ScreenTapper::beforeFrame(World& world) {
    if (!fingerDown_) return;
    world.input().queuePointerUp();
    fingerDown_ = false;
}

bool ScreenTapper::tap(World& world, const SceneObject* button) {
    if (fingerDown_ || !button || !button->activeInHierarchy()) return false;
    const auto* b = button->getComponent<Button>();
    if (!b || !b->canPress()) return false;
    const auto rect = world.canvas().rectOf(*button);
    if (!rect) return false;
    // The position goes in before the press, so the press lands on this button.
    world.input().queuePointerPosition(rect->x + rect->w / 2, rect->y + rect->h / 2);
    world.input().queuePointerDown();
    fingerDown_ = true;
    return true;
}

}  // namespace bl
