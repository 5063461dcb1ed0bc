#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Registry.h"

namespace bl {

// One of the on-foot touch controls as the HUD draws it: its object is placed where the
// controls take touches on this canvas (so the picture and the hit area never drift apart), and
// its image lights up while the control is held. `role` is "stick", "knob" (the stick's knob,
// which follows the thumb), "fire", "reload", "run", "look", or "pause" (the on-foot HUD's
// pause button, where the driving HUD has its own).
class OnFootControlLook : public Component {
public:
    static void registerClass(Registry& registry);
    void lateUpdate() override;
    void start() override { lateUpdate(); }

    std::string role;
    float restingAlpha = 0.6f;  // let go they keep out of the way of the fight

private:
    bool place();
};

}  // namespace bl
