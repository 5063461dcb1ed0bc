#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Registry.h"

namespace bl {

enum class ColliderShape { Box, Circle };

// A collider: a box (`size`, x by z on the ground) or a circle (`radius`). On an object with a
// RigidBody it moves with the body; on one without, it is part of the static world (a building,
// a wall). A trigger reports entries instead of colliding. A disabled collider takes no part.
class Collider : public Component {
public:
    static void registerClass(Registry& registry);
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    bool isTrigger = false;
    ColliderShape shape = ColliderShape::Box;
    Vec3 size{1, 1, 1};
    float radius = 0.5f;
    // Set by code that makes the collider (a city block's building) when its object never moves
    // nor changes shape once awake: the physics then stops looking for such changes and only
    // hears of it being switched on or off. Not a scene field.
    bool fixedInPlace = false;

    int32_t physicsSlot = -1;  // the physics package's slot
};

}  // namespace bl
