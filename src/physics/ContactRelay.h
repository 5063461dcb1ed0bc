#pragma once

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "packages/physics/Collider.h"

namespace bl {

class Collider;
class World;

// The collider a fixture was made for.
Collider* colliderOf(b2Fixture* fixture);

// Turns Box2D's contact begins into the world's trigger entries and collision begins, for both
// parties. A pair of objects counts once while it stays in touch, through however many
// fixtures, and a touch that breaks off for less than a moment (scraping along a wall, a body
// that changes type) is the same contact.
class ContactRelay : public b2ContactListener {
public:
    // Steps a pair must stay apart before touching again counts as a new contact.
    static constexpr uint64_t kRearmSteps = 10;

    explicit ContactRelay(World& world);

    void setStep(uint64_t step) { step_ = step; }
    // Forgets pairs that have been apart long enough.
    void prune();

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    // How hard the contact pushed each body, where: kept on each RigidBody as the strongest
    // push of the step.
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

private:
    struct Pair {
        ObjectId a, b;
        int32_t touching = 0;
        uint64_t endedAt = 0;
    };
    Pair* find(ObjectId a, ObjectId b);

    World& world_;
    uint64_t step_ = 0;
    std::vector<Pair> pairs_;
};

}  // namespace bl
