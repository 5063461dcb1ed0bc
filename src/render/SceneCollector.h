#pragma once

#include <algorithm>
#include <vector>

#include "render/DrawList.h"
#include "render/ModelLibrary.h"
#include "render/PeoplePoser.h"

namespace bl {

class Component;
class World;

// Walks the world after a frame and writes what its camera sees into a DrawList: no GL here,
// so the same walk is measured and tested without a window.
class SceneCollector {
public:
    explicit SceneCollector(ModelLibrary& models) : models_(models), people_(models) {}

    // `aspect`: the picture's width over its height.
    void collect(World& world, float aspect, DrawList& out);
    // How much of each camera's far distance is drawn (0.2 to 1): less for slower machines.
    void setReach(float share) { reach_ = std::clamp(share, 0.2f, 1.0f); }
    // How far from the camera the sun's shadows are drawn (0: none): what stands outside the
    // view but throws its shadow into that stretch is kept for the shadow map.
    void setShadowReach(float metres) { shadowReach_ = std::max(metres, 0.0f); }

private:
    ModelLibrary& models_;
    float reach_ = 1.0f;
    float shadowReach_ = 0.0f;
    PeoplePoser people_;
    // Kept between frames so the walk over the scene's meshes and cameras allocates nothing.
    std::vector<Component*> meshes_, cameras_, looks_;
};

}  // namespace bl
