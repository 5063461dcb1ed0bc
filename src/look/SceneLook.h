#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Registry.h"

namespace bl {

// The look of a scene: one directional light, the sky's gradient, distance fog in the
// horizon's colour, the ground and the picture's colour grade. The first one in the loaded
// scenes counts, unless a part of a scene (a level) that is active has its own; a scene
// without one is drawn with these defaults.
class SceneLook : public Component {
public:
    static void registerClass(Registry& registry);

    Vec3 sunDirection{-0.35f, -1.0f, 0.45f};  // the way the light travels
    Vec3 sunColour{1.0f, 0.96f, 0.88f};
    Vec3 ambient{0.42f, 0.46f, 0.55f};
    Vec3 skyTop{0.22f, 0.47f, 0.86f};
    Vec3 skyHorizon{0.78f, 0.86f, 0.94f};
    float fogStart = 180.0f;  // metres from the camera
    float fogEnd = 900.0f;
    bool ground = true;  // an endless flat ground at y = 0
    Vec3 groundColour{0.47f, 0.62f, 0.36f};
    // How much lit windows, shop fronts and street lamps glow: 0 by day, 1 at night.
    float lights = 0.0f;
    // The colour grade of the drawn picture.
    float exposure = 1.0f;
    float contrast = 1.0f;
    float saturation = 1.0f;
    Vec3 tint{1.0f, 1.0f, 1.0f};
    float vignette = 0.0f;
};

}  // namespace bl
