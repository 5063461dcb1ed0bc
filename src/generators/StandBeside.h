#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace bl {

// Keeps its object at `offset` from `target` (in the target's axes) and turned as it is, after
// everything has moved in the frame: a place of the story that goes where a car goes, such as
// where a gang gets out beside the getaway car wherever the chase stopped it. Without a target,
// or with it switched off, the object stays where it was last put.
class StandBeside : public Component {
public:
    void lateUpdate() override;
    static void registerClass(Registry& registry);

    Ref<SceneObject> target;
    Vec3 offset{0, 0, 0};
};

}  // namespace bl
