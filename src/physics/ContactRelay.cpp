#include "physics/ContactRelay.h"

#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <utility>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "packages/physics/Collider.h"

namespace bl {

Collider* colliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

namespace {
bool before(ObjectId a, ObjectId b) {
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}
}  // namespace

ContactRelay::ContactRelay(World& world) : world_(world) {
    pairs_.reserve(64);
}

ContactRelay::Pair* ContactRelay::find(ObjectId a, ObjectId b) {
    if (before(b, a)) std::swap(a, b);
    for (Pair& p : pairs_)
        if (p.a == a && p.b == b) return &p;
    return nullptr;
}

void ContactRelay::BeginContact(b2Contact* contact) {
    const Collider* ca = colliderOf(contact->GetFixtureA());
    const Collider* cb = colliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    const ObjectId a = ca->object().id(), b = cb->object().id();
    if (a == b) return;
    Pair* pair = find(a, b);
    bool fresh = true;
    if (pair) {
        fresh = pair->touching == 0 && step_ - pair->endedAt > kRearmSteps;
        ++pair->touching;
    } else {
        pairs_.push_back({before(a, b) ? a : b, before(a, b) ? b : a, 1, 0});
    }
    if (!fresh) return;
    const bool sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    const auto kind = sensor ? World::Contact::Trigger : World::Contact::Collision;
    world_.queueContact(kind, a, b);
    world_.queueContact(kind, b, a);
}

void ContactRelay::EndContact(b2Contact* contact) {
    const Collider* ca = colliderOf(contact->GetFixtureA());
    const Collider* cb = colliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    Pair* pair = find(ca->object().id(), cb->object().id());
    if (!pair || pair->touching == 0) return;
    if (--pair->touching == 0) pair->endedAt = step_;
}

void ContactRelay::prune() {
    std::erase_if(pairs_, [this](const Pair& p) {
        return p.touching == 0 && step_ - p.endedAt > kRearmSteps;
    });
}

}  // namespace bl
