#pragma once

#include "engine/Component.h"
#include "engine/Registry.h"
#include "shooter/OnFootControls.h"
#include "shooter/OnFootMover.h"

namespace bl {

// A walking character the player steers on foot (the walk back to the police car): the same
// controls and movement as the armed officer, without a weapon.
class OnFootWalker : public Component {
public:
    void start() override;
    void update() override;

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
