#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Registry.h"

namespace bl {

// Marks on the canvas where one of the on-screen driving controls takes touches on this screen
// ("gas", "brake", "left", "right" or "wheel"): its object is placed there every frame, so the
// layout can be read (`rect`) and tapped like any UI object. It draws nothing itself; the
// controls are drawn where the same layout says.
class DrivingControlArea : public Component {
public:
    static void registerClass(Registry& registry);
    void start() override { lateUpdate(); }
    void lateUpdate() override;

    std::string control;
};

}  // namespace bl
