#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace bl {

class GAMEPLAYPOLICE;

// The contact handler on the player's vehicles: story triggers move the level on, rams of a
// suspect car empty the chase bar.
class PLAYERPOLICE : public Component {
public:
    void onTriggerEnter(SceneObject& other) override;
    void onCollisionEnter(SceneObject& other) override;

    static void registerClass(Registry& registry);

    Ref<GAMEPLAYPOLICE> Game;

private:
    GAMEPLAYPOLICE* game();
    // Engine off, then the heavy drag that brings the vehicle to a halt.
    void stopVehicle();
};

}  // namespace bl
