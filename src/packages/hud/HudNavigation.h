#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace bl {

// The radar and direction indicators of the driving HUD, shown and hidden as one object.
class HudNavigation : public Component {
public:
    // The object the radar is centred on (the player's vehicle); unset, the car the player
    // drives. On foot the radar follows the officer whatever this says (src/hud/RadarPicture.h).
    Ref<SceneObject> centre;
    float range = 250.0f;  // metres shown from the centre to the radar's edge
};

}  // namespace bl
