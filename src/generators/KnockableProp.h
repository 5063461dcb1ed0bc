#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace bl {

// A prop that a car knocks over (a lamp post, a small fence): its trigger collider feels the
// car; hit by a heavy body fast enough, it falls away from the car, takes `slowdown` of the
// car's speed and lies where it fell for the rest of the level, its collider switched off.
// Whoever wants to answer the knock (a spark, a sound) reads `knocked`, `knockedAt` and
// `knockedBy`, or hears the trigger entry with this prop on the car's own components.
class KnockableProp : public Component {
public:
    void onTriggerEnter(SceneObject& other) override;
    static void registerClass(Registry& registry);

    float slowdown = 0.2f;   // share of the hitter's speed lost on the knock
    float minSpeed = 3.0f;   // m/s: slower than this it is a nudge
    float minMass = 300.0f;  // kg: a person on foot does not knock a lamp post over

    bool knocked = false;
    double knockedAt = 0;  // game time of the knock
    ObjectId knockedBy;    // the body that knocked it over
};

}  // namespace bl
