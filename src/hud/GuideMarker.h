#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace bl {

class SceneObject;

// The next place to go, on the HUD with its distance, while the player drives (the driving
// camera on show) or fights on foot (not fallen); its object's Image and Text draw only then. The
// place is, in this order: the story trigger at the end of the route arrows on show, the nearest
// story trigger on show, the suspect's car while it runs, the nearest enemy standing.
class GuideMarker : public Component {
public:
    void lateUpdate() override;
    static void registerClass(Registry& registry);

    std::string caption = "NEXT";  // before the distance

    // What it shows this frame (read only).
    bool shown = false;
    float metres = 0;  // on the ground, from the player to the place

    // "240 m": whole metres below 100, tens of metres beyond, with the caption before.
    static std::string label(const std::string& caption, float metres);

private:
    static constexpr int kSearchEvery = 15;  // frames between two searches for the place

    static bool stillThere(const SceneObject* place);
    const SceneObject* player(World& world);
    SceneObject* nextPlace(World& world, const SceneObject& player);
    void show(bool on);

    std::vector<Component*> found_;  // the world's answers, kept between frames
    Ref<SceneObject> chosen_;        // the place found last
    int untilSearch_ = 0;
};

}  // namespace bl
