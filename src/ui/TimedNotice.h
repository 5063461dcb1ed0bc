#pragma once

#include "engine/Component.h"
#include "engine/Registry.h"

namespace bl {

// A message on the canvas that shows for a while each time its object is shown, then steps
// aside: its Image and Text stop drawing, while the object stays active as the level script
// left it. Timed in real seconds, as the player reads them, so a fast-forward or a pause does
// not cut it short or hold it up.
class TimedNotice : public Component {
public:
    static void registerClass(Registry& registry);
    void onEnable() override;
    void onDisable() override;
    void update() override;

    float seconds = 8.0f;  // 0 or less: shown for as long as its object is

    // Steps aside now, before its time is up: what it said no longer holds. Shown again, it
    // starts as a full message.
    void stepAside() { draw(false); }
    bool shown() const { return shown_; }

private:
    void draw(bool shown);

    double shownAt_ = 0;
    bool shown_ = false;
};

}  // namespace bl
