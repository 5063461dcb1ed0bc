#pragma once

#include "engine/Component.h"

namespace bl {

// The light bar of a police vehicle: while its object is active (the siren is on), its two
// lamps take turns every `interval` seconds of game time. `left` and `right` tell the renderer
// which lamp is lit.
class SirenLightBar : public Component {
public:
    void update() override;

    float interval = 0.25f;
    bool left = true;
    bool right = false;
};

}  // namespace bl
