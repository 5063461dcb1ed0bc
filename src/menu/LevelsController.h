#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

namespace bl {

// The level list: opens the levels that progress has unlocked, stores the chosen one and
// starts the gameplay scene after the loading screen. It sits outside the level panel that
// `LOD` hides, since its routine runs on this object and must outlive the panel.
class LevelsController : public Component {
public:
    // The unlock pass.
    void start() override;

    void SelectLevel(int32_t level);
    Routine LOD();

    static void registerClass(Registry& registry);

    std::vector<Ref<SceneObject>> levelButtons;  // in level order; child 0 marks an open level
    std::vector<Sprite> levelButtonSprite;       // an open level's picture
    int32_t levelsUnlockedGameplay = 0;          // the highest open level, read at start
    Ref<SceneObject> loading;
};

}  // namespace bl
