/*
 * Connects bodies and colliders to whichever physics backend is installed. Components attach on
 * awake and detach on destruction, and ray queries are forwarded. With no backend, nothing is
 * attached and rays meet nothing. Forces are only summed on the body, to wait for a step.
 */
#include "packages/physics/Collider.h"
#include "packages/physics/PhysicsBackend.h"
#include "packages/physics/RigidBody.h"

namespace bl {

namespace {
PhysicsBackend* g_backend = nullptr;
}  // namespace

PhysicsBackend* PhysicsBackend::current() {
    return g_backend;
}

// Swaps the pointer only: the old backend is not deleted, and components already awake are not
// attached to the new one.
void PhysicsBackend::setCurrent(PhysicsBackend* backend) {
    g_backend = backend;
}

void RigidBody::registerClass(Registry& r) {
    r.addClass<RigidBody>("RigidBody")
        .field("isKinematic", &RigidBody::isKinematic)
        .field("drag", &RigidBody::drag)
        .field("angularDrag", &RigidBody::angularDrag)
        .field("freezeRotation", &RigidBody::freezeRotation)
        .field("mass", &RigidBody::mass)
        .field("velocity", &RigidBody::velocity)
        .field("angularVelocity", &RigidBody::angularVelocity);
}

void RigidBody::awake() {
    if (g_backend) g_backend->attach(*this);
}

void RigidBody::onDestroy() {
    // A slot still at -1 means no backend took the body, so there is nothing to detach.
    if (g_backend && physicsSlot >= 0) g_backend->detach(*this);
}

void RigidBody::addForce(const Vec3& force) {
    // Calls add up: two pushes of 100 N along x before a step leave 200 N pending.
    pendingForce += force;
}

void RigidBody::addTorque(float torque) {
    pendingTorque += torque;
}

void Collider::registerClass(Registry& r) {
    r.addEnum<ColliderShape>("ColliderShape",
                             {{"Box", ColliderShape::Box}, {"Circle", ColliderShape::Circle}});
    r.addClass<Collider>("Collider")
        .field("isTrigger", &Collider::isTrigger)
        .field("shape", &Collider::shape)
        .field("size", &Collider::size)
        .field("radius", &Collider::radius);
}

void Collider::awake() {
    if (g_backend) g_backend->attach(*this);
}

void Collider::onEnable() {
    if (g_backend && physicsSlot >= 0) g_backend->changed(*this);
}

void Collider::onDisable() {
    if (g_backend && physicsSlot >= 0) g_backend->changed(*this);
}

void Collider::onDestroy() {
    if (g_backend && physicsSlot >= 0) g_backend->detach(*this);
}

namespace Physics {
bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
             bool hitTriggers, const SceneObject* ignore) {
    // Without a backend the call is short-circuited: it returns false and `hit` keeps what the
    // caller had in it.
    return g_backend &&
           g_backend->raycast(origin, direction, maxDistance, hit, hitTriggers, ignore);
}
}  // namespace Physics

}  // namespace bl
