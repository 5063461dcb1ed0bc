#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "packages/physics/Collider.h"
#include "packages/physics/PhysicsBackend.h"
#include "packages/physics/RigidBody.h"

class b2Body;
class b2Fixture;
class b2World;

namespace bl {

class ContactRelay;
class World;

// Box2D behind the platform's RigidBody and Collider, for one world: the ground plane (x, z)
// in metres, stepped at the world's fixed physics steps with 8 velocity and 3 position
// iterations. Colliders without a body are fixtures of one static ground body, so a city of
// buildings costs the solver nothing. Each step: what game code changed goes to the bodies,
// Box2D steps, the bodies' poses and velocities go back to the objects, and the contacts that
// began reach the world's contact delivery.
class PhysicsWorld : public PhysicsBackend {
public:
    // Installs itself as `world`'s physics hook and as the current backend. The world must go
    // before this does (the hook refers to it).
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void step(float seconds);

    void attach(RigidBody& body) override;
    void detach(RigidBody& body) override;
    void attach(Collider& collider) override;
    void detach(Collider& collider) override;
    void changed(Collider& collider) override;
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 bool hitTriggers, const SceneObject* ignore) override;

    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }
    uint64_t steps() const { return steps_; }

private:
    struct BodyEntry {
        RigidBody* component = nullptr;
        b2Body* body = nullptr;
        // What the object, the component and the body last agreed on: a difference is a change
        // made by game code since then.
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        float angle = 0;
        Vec3 velocity{0, 0, 0};
        float angularVelocity = 0;
        float drag = 0, angularDrag = 0, mass = 0;
        bool kinematic = false, freezeRotation = false, live = false, massDirty = true;
    };
    struct ColliderEntry {
        Collider* component = nullptr;
        RigidBody* owner = nullptr;  // the body on the same object, if any
        b2Fixture* fixture = nullptr;
        b2Body* fixtureBody = nullptr;
        // A static collider's object as its fixture was made: checked each step through its
        // own (local) placement and parent only, so a city of them costs little; a parent that
        // moves later does not carry the fixture along (a collider that moves wants a body).
        Vec3 localPosition{0, 0, 0};
        Quat localRotation{1, 0, 0, 0};
        const SceneObject* parent = nullptr;
        Vec3 size{0, 0, 0};
        float radius = 0;
        ColliderShape shape = ColliderShape::Box;
        bool trigger = false;
        bool fixed = false;  // the component's fixedInPlace, as it was when it joined
        bool dirty = true;   // switched on or off since the last step
    };

    void syncIn();
    void sortColliders();
    void mergeVisit(const uint32_t* first, const uint32_t* last);
    void syncBody(BodyEntry& entry);
    void syncCollider(ColliderEntry& entry);
    void makeFixture(ColliderEntry& entry, b2Body* body);
    void dropFixture(ColliderEntry& entry);
    void applyMass(BodyEntry& entry);
    void syncOut();
    BodyEntry* entryOf(const RigidBody* body);

    World& world_;
    PhysicsBackend* previous_ = nullptr;  // the backend that was current before this one
    std::unique_ptr<b2World> b2_;
    std::unique_ptr<ContactRelay> relay_;
    b2Body* ground_ = nullptr;
    std::vector<BodyEntry> bodies_;
    std::vector<ColliderEntry> colliders_;
    // Slots of colliders_ by how often a step looks at them, each list in slot order: on a body
    // (every step), static and free to move (a share of them every step), and switched since the
    // last step (once). Fixed static colliders are in none but the last. Remade after a collider
    // or body joins or leaves.
    std::vector<uint32_t> owned_, loose_, dirty_, visit_, merged_;
    bool sorted_ = false;
    uint64_t steps_ = 0;
    std::size_t sweep_ = 0;  // where this step's look at the loose static colliders begins
};

}  // namespace bl
