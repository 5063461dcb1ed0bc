#pragma once

#include <cstdint>

#include "engine/Math.h"
#include "generators/BuildingKind.h"

namespace bl {

class SceneObject;

// One building as a city block has laid it out on its lot: the walls' footprint and height
// (x the longer side), their colour, a number the details are picked from, and the lawn
// around it (0: none).
struct BuildingPlan {
    BuildingForm form = BuildingForm::Block;
    float width = 10, depth = 10, height = 10;
    Vec3 colour{0.8f, 0.8f, 0.8f};
    Vec3 roofColour{0.55f, 0.26f, 0.2f};
    float roofPitch = 0.5f;
    float storeyHeight = 3.2f;
    int32_t chimneys = 0;
    uint32_t variant = 0;
    float lawnX = 0, lawnZ = 0;
};

// Puts the parts of a planned building on its object (standing at the middle of its
// footprint on the ground), each a MeshRenderer of its own: the walls with the Collider of
// their footprint, as high as the highest part, and the roof, chimneys, crown, lawn or slopes
// its form has. It makes no other object.
void shapeBuilding(SceneObject& building, const BuildingPlan& plan);

}  // namespace bl
