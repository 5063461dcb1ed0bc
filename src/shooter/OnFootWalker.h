#pragma once

#include "engine/Component.h"
#include "engine/Registry.h"
#include "shooter/OnFootControls.h"
#include "shooter/OnFootMover.h"

namespace bl {

// A walking character the player steers on foot (the walk back to the police car): the same
// controls and movement as the armed officer, without a weapon. It carries no contact handler of
// the level's own, so on foot it starts no sequence of the level; the door of the car it walks
// to hands the car the walker's arrival.
class OnFootWalker : public Component {
public:
    void start() override;
    void update() override;
    // Reaching a car's door ("thirdperson") is getting into that car: the trigger is the car's.
    void onTriggerEnter(SceneObject& other) override;

    // How far from the door a car may stand to be the one the walker gets into, metres.
    static constexpr float kDoorReach = 10.0f;

    static void registerClass(Registry& registry);

    float walkSpeed = 3.0f;  // metres per second
    float runSpeed = 6.0f;

    OnFootMover& mover() { return mover_; }
    const OnFootControls& controls() const { return controls_; }

private:
    OnFootMover mover_;
    OnFootControls controls_;
};

}  // namespace bl
