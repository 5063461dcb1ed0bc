#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace bl {

// The on-foot player of the shooting rig. Its death handling is the kit's own; the game appends
// steps to it with addDeathHook.
class ShooterPlayer : public Component {
public:
    using DeathHook = std::function<void(ShooterPlayer&)>;

    // Takes `damage` from health; the hit that brings it to 0 kills.
    void takeHit(int32_t damage);
    // A hit that kills whatever the health: the kit's death handling, then every hook.
    void takeLethalHit();
    bool dead() const { return dead_; }

    // Steps run after the kit's own death handling, in the order added. A hook of the same
    // name replaces the earlier one, so registering twice never runs a step twice.
    static void addDeathHook(std::string name, DeathHook hook);

    int32_t health = 100;
    // The fail panel that the game's death steps show.
    Ref<SceneObject> FAIL;

private:
    void die();
    bool dead_ = false;
};

// A fighter of an enemy group (tagged "Enemy" in the scene data); it deactivates its object when
// it dies, which takes it out of the active "Enemy" objects.
class ShooterEnemy : public Component {
public:
    void takeHit(int32_t damage);
    void takeLethalHit();

    int32_t health = 100;
};

}  // namespace bl
