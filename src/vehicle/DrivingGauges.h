#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"

namespace bl {

class Text;

// The dashboard on the driving HUD: the speed of the vehicle the player drives in km/h and its
// damage. The texts change only when what they show does, without allocating.
class DrivingGauges : public Component {
public:
    void update() override;
    static void registerClass(Registry& registry);

    Ref<Text> speedText;   // "88 km/h"
    Ref<Text> damageText;  // "DAMAGE 23%"

    int32_t shownSpeed = -1;   // km/h now shown (read only)
    int32_t shownDamage = -1;  // per cent now shown (read only)
};

}  // namespace bl
