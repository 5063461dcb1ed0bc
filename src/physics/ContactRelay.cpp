/*
 * Counts touching fixtures per pair of objects, so one touch is queued once for each side however
 * many fixtures take part. BeginContact and EndContact raise and lower that count under an
 * id-ordered key, and prune drops a pair after the same gap that lets BeginContact announce it
 * again. PostSolve stands apart and writes the strongest push straight into each RigidBody. step_
 * must be set before the callbacks arrive, since the gap is measured with it.
 */
#include "physics/ContactRelay.h"

#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <utility>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "packages/physics/Collider.h"
#include "packages/physics/RigidBody.h"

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
    // Pairs are stored with the lower id first, so (A, B) and (B, A) find the same entry.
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
        // A pair that parted at step 100 and meets again at 110 gives 10 > 10, which is false, so
        // the old contact goes on; at 111 it is announced anew. prune runs after the step, so such
        // a pair can still be listed here.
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

// Box2D also calls this when a touching fixture is destroyed, so both colliders must still be
// alive then.
void ContactRelay::EndContact(b2Contact* contact) {
    const Collider* ca = colliderOf(contact->GetFixtureA());
    const Collider* cb = colliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    Pair* pair = find(ca->object().id(), cb->object().id());
    if (!pair || pair->touching == 0) return;
    if (--pair->touching == 0) pair->endedAt = step_;
}

void ContactRelay::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    const Collider* ca = colliderOf(contact->GetFixtureA());
    const Collider* cb = colliderOf(contact->GetFixtureB());
    if (!ca || !cb || !impulse) return;
    float total = 0;
    for (int32 i = 0; i < impulse->count; ++i) total += impulse->normalImpulses[i];
    if (!(total > 0)) return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    const int32 points = contact->GetManifold()->pointCount;
    b2Vec2 at(0, 0);
    for (int32 i = 0; i < points; ++i) at += manifold.points[i];
    if (points > 0) at *= 1.0f / static_cast<float>(points);
    // The manifold's normal points from A to B: B is pushed along it, A against it.
    const Vec3 normal(manifold.normal.x, 0, manifold.normal.y);
    const Vec3 point(at.x, 0, at.y);
    auto record = [&](const Collider& self, const Collider& other, const Vec3& push) {
        auto* body = self.object().getComponent<RigidBody>();
        // Only a stronger push replaces the stored one, and on a tie the first stays.
        if (!body || total <= body->impact.impulse) return;
        body->impact = BodyImpact{total, point, push, other.object().id()};
    };
    record(*ca, *cb, -normal);
    record(*cb, *ca, normal);
}

void ContactRelay::prune() {
    std::erase_if(pairs_, [this](const Pair& p) {
        return p.touching == 0 && step_ - p.endedAt > kRearmSteps;
    });
}

}  // namespace bl
