/*
 * Switches the Image and Text components beside it off once enough real time has passed since
 * onEnable, and on again at the next onEnable or onDisable.
 */
#include "ui/TimedNotice.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/SceneObject.h"
#include "ui/Widgets.h"

namespace bl {

void TimedNotice::onEnable() {
    shownAt_ = Time::realtimeSinceStartup();
    draw(true);
}

void TimedNotice::onDisable() {
    // Shown again later, it starts as a full message.
    draw(true);
}

void TimedNotice::update() {
    // Testing shown_ first makes the switch-off run once, not on every later frame.
    if (shown_ && std::isfinite(seconds) && seconds > 0 &&
        Time::realtimeSinceStartup() - shownAt_ >= seconds)
        draw(false);
}

void TimedNotice::draw(bool shown) {
    shown_ = shown;
    // Only this object's own components are switched; its children are left as they are.
    for (const auto& c : object().components())
        if (dynamic_cast<Image*>(c.get()) || dynamic_cast<Text*>(c.get())) c->setEnabled(shown);
}

void TimedNotice::registerClass(Registry& r) {
    r.addClass<TimedNotice>("TimedNotice").field("seconds", &TimedNotice::seconds);
}

}  // namespace bl
