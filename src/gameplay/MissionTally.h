#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace bl {

class Text;
class World;

// What the player did in the level, shown on the completion panel beside the money it pays: the
// time played (game time outside the cutscenes and the pause, from the level's start until the
// panel shows), the rams on the getaway car while it ran, and the officer's shots that struck
// an enemy. It counts; the level's rules and payment are the level controller's.
class MissionTally : public Component {
public:
    static void registerClass(Registry& registry);
    void update() override;
    void lateUpdate() override;

    // A ram on the getaway car, told by the player vehicle's contact handler.
    static void countRam(World& world);
    // "2:05", "0:09", "61:40": whole seconds, rounded down.
    static std::string clockText(double seconds);

    // The panel that ends the count and shows it, and its three lines.
    Ref<SceneObject> panel;
    Ref<Text> timeLine;
    Ref<Text> ramsLine;
    Ref<Text> shotsLine;

    // The count so far (read by scripts).
    float playSeconds = 0;
    int32_t rams = 0;
    int32_t shotsHit = 0;

private:
    int32_t countShotsHit();
    void fillIn();

    double played_ = 0;  // summed in double: a long level adds many small steps
    bool over_ = false;
    std::vector<Component*> found_;
};

}  // namespace bl
