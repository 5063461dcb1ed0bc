#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace bl {

// The tick on a level card: shown when the player has won that level, that is when a later level
// is unlocked. The level selection's own marker only says a level is open.
class LevelDoneMark : public Component {
public:
    void start() override;

    static void registerClass(Registry& registry);

    int32_t level = 0;      // the card's level index
    Ref<SceneObject> mark;  // the tick, shown or hidden once the screen starts
};

}  // namespace bl
