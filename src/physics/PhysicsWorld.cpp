/*
 * Mirrors the attached RigidBody and Collider components into a Box2D world and carries the
 * results back. Each component's physicsSlot is its index in bodies_ or colliders_, and attach and
 * detach keep the two in agreement. A step runs syncIn, Box2D, syncOut and the relay's prune, in
 * that order. The entries hold the values last agreed on, so syncBody sends only what game code
 * changed and Box2D's own motion is not mistaken for an edit. Within syncIn bodies go first,
 * because colliders ask whether their owner is live, and masses last, because they depend on the
 * fixtures.
 */
#include "physics/PhysicsWorld.h"
#include "engine/PortableMath.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "packages/physics/Collider.h"
#include "packages/physics/PhysicsBackend.h"
#include "packages/physics/RigidBody.h"
#include "physics/ContactRelay.h"

namespace bl {

namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
// RigidBody's angular velocity is in degrees per second, Box2D's in radians per second.
constexpr float kRadiansToDegrees = 57.29577951308232f;
// Static colliders join and leave at once (they say when they are switched); the placement and
// shape of those that may move are looked at this many a step, so a crowd of them is not walked
// every step. Fixed ones (a city's buildings) are never looked at again.
constexpr std::size_t kStaticSweep = 128;

// The ground plane: world (x, z) is Box2D's (x, y). A positive yaw turns an object's forward
// (+z) towards +x, which is a clockwise turn in Box2D's frame: the body's angle is minus the yaw.
b2Vec2 toPlane(const Vec3& v) {
    return {v.x, v.z};
}

// Uses only where the turned forward axis points on the plane. A quarter turn towards +x gives
// forward (1, 0, 0), so atan2(1, 0) is π/2 and the body angle is -π/2.
float bodyAngleOf(const Quat& rotation) {
    const Vec3 forward = rotation * Vec3(0, 0, 1);
    return -portable::atan2(forward.x, forward.z);
}

// Box2D reports fixtures along a ray in no particular order. Returning -1 passes over a fixture,
// and returning its fraction cuts the ray there, so later reports can only be nearer and the last
// one accepted is the closest. A null fixture afterwards means nothing was hit.
class ClosestRay : public b2RayCastCallback {
public:
    bool hitTriggers = false;
    const SceneObject* ignore = nullptr;
    b2Fixture* fixture = nullptr;
    b2Vec2 point{0, 0}, normal{0, 0};
    float fraction = 1;

    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        const Collider* c = colliderOf(f);
        if (!c || (f->IsSensor() && !hitTriggers) || &c->object() == ignore) return -1;
        fixture = f;
        point = p;
        normal = n;
        fraction = frac;
        return frac;
    }
};

}  // namespace

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world),
      b2_(std::make_unique<b2World>(b2Vec2(0, 0))),
      relay_(std::make_unique<ContactRelay>(world)) {
    // Bodies never sleep: a resting car must still notice a trigger that appears around it.
    b2_->SetAllowSleeping(false);
    b2_->SetContactListener(relay_.get());
    // The ground body stays at the origin with angle 0, so fixtures on it can be given world
    // coordinates directly.
    b2BodyDef def;
    def.type = b2_staticBody;
    ground_ = b2_->CreateBody(&def);
    bodies_.reserve(64);
    colliders_.reserve(256);
    visit_.reserve(kStaticSweep + 64);
    merged_.reserve(kStaticSweep + 64);
    world_.setPhysicsHook([this](double seconds) { step(static_cast<float>(seconds)); });
    previous_ = PhysicsBackend::current();
    PhysicsBackend::setCurrent(this);
}

PhysicsWorld::~PhysicsWorld() {
    // If another backend has been made current since, it is left in place.
    if (PhysicsBackend::current() == this) PhysicsBackend::setCurrent(previous_);
    // With the slot at -1, a later detach or changed call on the component returns at once instead
    // of indexing a vector that is gone.
    for (BodyEntry& e : bodies_) e.component->physicsSlot = -1;
    for (ColliderEntry& e : colliders_) e.component->physicsSlot = -1;
    // relay_ is declared after b2_ and so is destroyed first; Box2D must not keep a pointer to it.
    b2_->SetContactListener(nullptr);
}

// ---- joining and leaving ----

void PhysicsWorld::attach(RigidBody& component) {
    if (component.physicsSlot >= 0) return;
    BodyEntry entry;
    entry.component = &component;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.enabled = false;  // until its first step, when it takes its object's pose
    entry.body = b2_->CreateBody(&def);
    component.physicsSlot = static_cast<int32_t>(bodies_.size());
    bodies_.push_back(entry);
    sorted_ = false;
    // Colliders that joined before it move onto it.
    for (const auto& c : component.object().components())
        if (auto* collider = dynamic_cast<Collider*>(c.get());
            collider && collider->physicsSlot >= 0)
            colliders_[static_cast<std::size_t>(collider->physicsSlot)].owner = &component;
}

void PhysicsWorld::detach(RigidBody& component) {
    const auto slot = static_cast<std::size_t>(component.physicsSlot);
    if (component.physicsSlot < 0 || slot >= bodies_.size()) return;
    BodyEntry& entry = bodies_[slot];
    // The fixtures go before the body: DestroyBody would free them and leave the entries with
    // dangling pointers. owner is cleared after dropFixture, which still uses it to mark the
    // body's mass.
    for (ColliderEntry& c : colliders_) {
        if (c.owner != &component) continue;
        dropFixture(c);
        c.owner = nullptr;
    }
    sorted_ = false;
    b2_->DestroyBody(entry.body);
    component.physicsSlot = -1;
    // The last entry fills the gap, so removal does not shift the others. With five bodies,
    // detaching slot 1 moves slot 4 into it and rewrites that component's physicsSlot. Slots and
    // BodyEntry pointers therefore must not be kept across a detach; colliders remember the
    // RigidBody itself.
    if (slot + 1 != bodies_.size()) {
        bodies_[slot] = bodies_.back();
        bodies_[slot].component->physicsSlot = static_cast<int32_t>(slot);
    }
    bodies_.pop_back();
}

void PhysicsWorld::attach(Collider& component) {
    if (component.physicsSlot >= 0) return;
    ColliderEntry entry;
    entry.component = &component;
    entry.owner = component.object().getComponent<RigidBody>();
    // A body that has not joined yet cannot hold fixtures. Its own attach claims this collider
    // later.
    if (entry.owner && entry.owner->physicsSlot < 0) entry.owner = nullptr;
    entry.fixed = component.fixedInPlace;
    component.physicsSlot = static_cast<int32_t>(colliders_.size());
    colliders_.push_back(entry);
    sorted_ = false;
}

void PhysicsWorld::detach(Collider& component) {
    const auto slot = static_cast<std::size_t>(component.physicsSlot);
    if (component.physicsSlot < 0 || slot >= colliders_.size()) return;
    // Must run while the component is alive: destroying a touching fixture calls the relay's
    // EndContact, which reads the collider from it.
    dropFixture(colliders_[slot]);
    component.physicsSlot = -1;
    if (slot + 1 != colliders_.size()) {
        colliders_[slot] = colliders_.back();
        colliders_[slot].component->physicsSlot = static_cast<int32_t>(slot);
    }
    colliders_.pop_back();
    sorted_ = false;
}

void PhysicsWorld::changed(Collider& component) {
    const auto slot = static_cast<std::size_t>(component.physicsSlot);
    if (component.physicsSlot < 0 || slot >= colliders_.size()) return;
    ColliderEntry& entry = colliders_[slot];
    // The flag keeps a slot from entering dirty_ twice, however often the collider is switched
    // between steps.
    if (entry.dirty) return;
    entry.dirty = true;
    // While the lists are out of date the flag is enough, since sortColliders rebuilds dirty_ from
    // the flags.
    if (sorted_) dirty_.push_back(static_cast<uint32_t>(slot));
}

// Walks the slots upwards, so each list comes out ascending and without duplicates, as mergeVisit
// needs. A fixed collider without a body lands only in dirty_, and gets its first visit there
// because new entries start dirty.
void PhysicsWorld::sortColliders() {
    owned_.clear();
    loose_.clear();
    dirty_.clear();
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        const ColliderEntry& entry = colliders_[i];
        const auto slot = static_cast<uint32_t>(i);
        if (entry.owner)
            owned_.push_back(slot);
        else if (!entry.fixed)
            loose_.push_back(slot);
        if (entry.dirty) dirty_.push_back(slot);
    }
    sorted_ = true;
}

// The pointer is good only until bodies_ gains or loses an entry.
PhysicsWorld::BodyEntry* PhysicsWorld::entryOf(const RigidBody* body) {
    if (!body || body->physicsSlot < 0) return nullptr;
    return &bodies_[static_cast<std::size_t>(body->physicsSlot)];
}

// ---- the step ----

void PhysicsWorld::step(float seconds) {
    ++steps_;
    // Set before syncIn, because fixtures dropped there already end contacts and those must carry
    // this step's number.
    relay_->setStep(steps_);
    syncIn();
    b2_->Step(seconds, kVelocityIterations, kPositionIterations);
    syncOut();
    relay_->prune();
}

void PhysicsWorld::syncIn() {
    for (BodyEntry& entry : bodies_) syncBody(entry);
    if (!sorted_) sortColliders();
    // This step's colliders, looked at in slot order (the order fixtures are made in decides
    // the order Box2D meets their contacts). Each list is in slot order already: merged, not
    // sorted.
    visit_.assign(owned_.begin(), owned_.end());
    const std::size_t n = loose_.size();
    if (n <= kStaticSweep) {
        mergeVisit(loose_.data(), loose_.data() + n);
    } else {
        // With 300 loose colliders the steps look at 0–127, then 128–255, then 256–299 together
        // with 0–83, and the next begins at 84. The wrapped part is merged separately because each
        // range handed to mergeVisit must be ascending.
        const std::size_t from = sweep_ % n;
        const std::size_t to = from + kStaticSweep;  // past n, it wraps round to the start
        mergeVisit(loose_.data() + from, loose_.data() + std::min(to, n));
        if (to > n) mergeVisit(loose_.data(), loose_.data() + (to - n));
        sweep_ = to;
    }
    if (!dirty_.empty()) {
        // changed appends slots in the order of its calls, so this list may need sorting.
        std::sort(dirty_.begin(), dirty_.end());
        mergeVisit(dirty_.data(), dirty_.data() + dirty_.size());
        dirty_.clear();
    }
    for (const uint32_t slot : visit_) {
        ColliderEntry& entry = colliders_[slot];
        entry.dirty = false;
        syncCollider(entry);
    }
    // Done once per body after all its fixtures have settled, however many were added or dropped.
    // A body that is not live keeps its flag until it is.
    for (BodyEntry& entry : bodies_)
        if (entry.massDirty && entry.live) applyMass(entry);
}

// Both ranges must be ascending and free of duplicates. A slot found in both, such as an owned
// collider that was also switched, is kept once, so no collider is visited twice in a step. The
// union cannot be written over its own input, hence the second buffer and the swap.
void PhysicsWorld::mergeVisit(const uint32_t* first, const uint32_t* last) {
    if (first == last) return;
    merged_.clear();
    std::set_union(visit_.begin(), visit_.end(), first, last, std::back_inserter(merged_));
    visit_.swap(merged_);
}

void PhysicsWorld::syncBody(BodyEntry& e) {
    RigidBody& rb = *e.component;
    SceneObject& object = rb.object();
    rb.impact = BodyImpact{};  // this step's contacts say it again
    const bool live = rb.isActiveAndEnabled();
    b2Body& body = *e.body;
    if (!live) {
        if (e.live) body.SetEnabled(false);
        e.live = false;
        // Forces asked for while the body is off are dropped, so they do not build up and act all
        // at once when it returns.
        rb.pendingForce = Vec3(0);
        rb.pendingTorque = 0;
        return;
    }
    const bool joining = !e.live;
    // Joining forces the pose across even if it equals the cached one. It is set before
    // SetEnabled, which enters the fixtures into collision detection at the body's current pose.
    if (joining || object.position() != e.position || object.rotation() != e.rotation) {
        e.position = object.position();
        e.rotation = object.rotation();
        e.angle = bodyAngleOf(e.rotation);
        body.SetTransform(toPlane(e.position), e.angle);
    }
    if (joining) {
        body.SetEnabled(true);
        e.live = true;
        e.massDirty = true;
    }
    if (joining || rb.isKinematic != e.kinematic) {
        e.kinematic = rb.isKinematic;
        // SetType clears accumulated forces and recomputes the mass from the fixtures, so it has
        // to come before the forces below, and the component's mass must be applied again.
        body.SetType(e.kinematic ? b2_kinematicBody : b2_dynamicBody);
        // A body made kinematic is parked: it moves only when game code moves it.
        if (e.kinematic) {
            rb.velocity = e.velocity = Vec3(0);
            rb.angularVelocity = e.angularVelocity = 0;
            body.SetLinearVelocity(b2Vec2(0, 0));
            body.SetAngularVelocity(0);
        }
        e.massDirty = true;
    }
    // The cache keeps the raw value and only Box2D gets the clamped one. A drag of -1 is thus sent
    // once as 0, not again every step.
    if (joining || rb.drag != e.drag) body.SetLinearDamping(std::max(0.0f, e.drag = rb.drag));
    if (joining || rb.angularDrag != e.angularDrag)
        body.SetAngularDamping(std::max(0.0f, e.angularDrag = rb.angularDrag));
    if (joining || rb.freezeRotation != e.freezeRotation)
        body.SetFixedRotation(e.freezeRotation = rb.freezeRotation);
    if (rb.mass != e.mass) e.massDirty = true;
    if (e.kinematic) {
        // Moved by game code only: a velocity written to it is not a motion.
        rb.velocity = Vec3(0);
        rb.angularVelocity = 0;
    }
    // Needs no joining case: a new entry and a new body both start at zero velocity.
    if (rb.velocity != e.velocity) {
        e.velocity = rb.velocity;
        body.SetLinearVelocity(toPlane(e.velocity));
    }
    if (rb.angularVelocity != e.angularVelocity) {
        e.angularVelocity = rb.angularVelocity;
        // The sign flips as it does for the angle: 90 degrees per second becomes about -1.57
        // radians per second.
        body.SetAngularVelocity(-e.angularVelocity / kRadiansToDegrees);
    }
    if (!e.kinematic) {
        if (rb.pendingForce.x != 0 || rb.pendingForce.z != 0)
            body.ApplyForceToCenter(toPlane(rb.pendingForce), true);
        if (rb.pendingTorque != 0) body.ApplyTorque(-rb.pendingTorque, true);
    }
    // Each request acts for one step only; game code that wants a lasting force must ask again.
    rb.pendingForce = Vec3(0);
    rb.pendingTorque = 0;
}

void PhysicsWorld::syncCollider(ColliderEntry& e) {
    Collider& c = *e.component;
    BodyEntry* owner = entryOf(e.owner);
    // syncBody has already settled owner->live for this step. A collider on a switched-off body
    // loses its fixture and gets a new one when the body returns.
    const bool live = c.isActiveAndEnabled() && (!owner || owner->live);
    if (!live) {
        if (e.fixture) dropFixture(e);
        return;
    }
    b2Body* body = owner ? owner->body : ground_;
    if (e.fixture) {
        bool same = e.fixtureBody == body && e.shape == c.shape && e.trigger == c.isTrigger &&
                    e.size == c.size && e.radius == c.radius;
        // Placement matters only for static colliders; a fixture on a body rides along with it.
        if (same && !owner) {
            const SceneObject& object = c.object();
            same = object.localPosition() == e.localPosition &&
                   object.localRotation() == e.localRotation && object.parent() == e.parent;
        }
        if (same) return;
        // Any difference means a new fixture, as the shape is not edited in place.
        dropFixture(e);
    }
    makeFixture(e, body);
    if (owner) owner->massDirty = true;
}

// Records the values the fixture is built from, which syncCollider later compares with the
// component. The caller must have dropped an earlier fixture first, or its pointer would be
// overwritten.
void PhysicsWorld::makeFixture(ColliderEntry& e, b2Body* body) {
    const Collider& c = *e.component;
    e.shape = c.shape;
    e.trigger = c.isTrigger;
    e.size = c.size;
    e.radius = c.radius;
    const SceneObject& object = c.object();
    e.localPosition = object.localPosition();
    e.localRotation = object.localRotation();
    e.parent = object.parent();
    // A body's fixture sits at its origin; a static one where its object stands.
    const bool onGround = body == ground_;
    const b2Vec2 centre = onGround ? toPlane(object.position()) : b2Vec2(0, 0);
    const float angle = onGround ? bodyAngleOf(object.rotation()) : 0.0f;
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (c.shape == ColliderShape::Circle) {
        circle.m_p = centre;
        circle.m_radius = std::max(0.01f, c.radius);
        def.shape = &circle;
    } else {
        // SetAsBox takes half extents, so a size of 2 by 4 passes 1 and 2. The lower limit keeps a
        // zero or negative size from making a degenerate polygon.
        box.SetAsBox(std::max(0.01f, c.size.x * 0.5f), std::max(0.01f, c.size.z * 0.5f), centre,
                     angle);
        def.shape = &box;
    }
    def.density = 1;
    def.friction = 0.3f;
    def.restitution = 0.0f;  // cars crumple; they do not bounce
    def.isSensor = c.isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(e.component);
    // CreateFixture copies the shape, so the local box and circle may go out of scope.
    e.fixture = body->CreateFixture(&def);
    e.fixtureBody = body;
}

void PhysicsWorld::dropFixture(ColliderEntry& e) {
    if (!e.fixture) return;
    e.fixtureBody->DestroyFixture(e.fixture);
    if (BodyEntry* owner = entryOf(e.owner)) owner->massDirty = true;
    e.fixture = nullptr;
    e.fixtureBody = nullptr;
}

// Fixtures have density 1, so Box2D's mass is only a measure of area, and the inertia is scaled by
// the ratio to the wanted mass. A 2 by 4 box has mass 8 and inertia 13.33; for a mass of 1200 the
// factor is 150 and the inertia becomes 2000.
void PhysicsWorld::applyMass(BodyEntry& e) {
    e.massDirty = false;
    e.mass = e.component->mass;
    // Box2D gives mass only to dynamic bodies. Leaving the kinematic state marks the mass dirty
    // again.
    if (e.kinematic) return;
    e.body->ResetMassData();
    b2MassData data;
    e.body->GetMassData(&data);
    const float mass = std::max(0.001f, e.mass);
    if (data.mass > 0) {
        data.I *= mass / data.mass;
    } else {
        // Without mass from fixtures there is no ratio to scale by, and dividing would be by zero.
        data.center.SetZero();
        data.I = mass * 0.5f;
    }
    data.mass = mass;
    e.body->SetMassData(&data);
}

void PhysicsWorld::syncOut() {
    for (BodyEntry& e : bodies_) {
        if (!e.live) continue;
        RigidBody& rb = *e.component;
        SceneObject& object = rb.object();
        const b2Body& body = *e.body;
        const b2Vec2 p = body.GetPosition();
        // The plane has no height, so the object keeps the y it had when the step began.
        const Vec3 position(p.x, e.position.y, p.y);
        if (position != e.position) {
            object.setPosition(position);
            // Read back instead of reusing the value written: if the object's transform rounds it,
            // the next syncBody must not see a move by game code.
            e.position = object.position();
        }
        const float angle = body.GetAngle();
        if (angle != e.angle) {
            // Turn about the vertical only, so a tilted object keeps its tilt.
            const Quat turn = angleAxis(e.angle - angle, Vec3(0, 1, 0));
            object.setRotation(glm::normalize(turn * e.rotation));
            e.rotation = object.rotation();
            // Keeps Box2D's own angle, which can grow past a full turn, and not one derived anew
            // from the rotation.
            e.angle = angle;
        }
        const b2Vec2 v = body.GetLinearVelocity();
        rb.velocity = Vec3(v.x, 0, v.y);
        rb.angularVelocity = -body.GetAngularVelocity() * kRadiansToDegrees;
        // With the cache equal to the component, any difference at the next step is a write by
        // game code.
        e.velocity = rb.velocity;
        e.angularVelocity = rb.angularVelocity;
    }
}

// ---- queries ----

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RaycastHit& hit, bool hitTriggers, const SceneObject* ignore) {
    b2Vec2 d = toPlane(direction);
    const float length = d.Normalize();
    // A purely vertical direction has no length on the plane and hits nothing. The negated test
    // also turns away a NaN distance. hit is left untouched whenever false is returned.
    if (length <= 0 || !(maxDistance > 0)) return false;
    const b2Vec2 from = toPlane(origin);
    const b2Vec2 to = from + maxDistance * d;
    ClosestRay ray;
    ray.hitTriggers = hitTriggers;
    ray.ignore = ignore;
    b2_->RayCast(&ray, from, to);
    if (!ray.fixture) return false;
    hit.object = &colliderOf(ray.fixture)->object();
    hit.point = Vec3(ray.point.x, origin.y, ray.point.y);
    hit.normal = Vec3(ray.normal.x, 0, ray.normal.y);
    // Box2D's fraction is a share of the whole ray: 0.25 of a 40 m ray is 10 m, measured on the
    // plane.
    hit.distance = ray.fraction * maxDistance;
    return true;
}

}  // namespace bl
