#include "generators/KnockableProp.h"

#include <cmath>

#include "engine/World.h"
#include "packages/physics/Collider.h"
#include "packages/physics/RigidBody.h"

namespace bl {

namespace {
constexpr float kFallDegrees = 88.0f;  // lying on the ground, not through it
}  // namespace

void KnockableProp::onTriggerEnter(SceneObject& other) {
    if (knocked) return;
    auto* body = other.getComponent<RigidBody>();
    if (!body || body->isKinematic || body->mass < minMass) return;
    const Vec3 v(body->velocity.x, 0, body->velocity.z);
    const float speed = std::hypot(v.x, v.z);
    if (speed < minSpeed) return;
    knocked = true;
    knockedAt = world().clock().gameTime;
    knockedBy = other.id();
    // It falls the way the car was going: a turn about the ground axis square to that way.
    const Vec3 way = v / speed;
    const Vec3 axis(way.z, 0, -way.x);
    SceneObject& prop = object();
    prop.setRotation(glm::angleAxis(glm::radians(kFallDegrees), axis) * prop.rotation());
    if (auto* collider = prop.getComponent<Collider>()) collider->setEnabled(false);
    body->velocity = body->velocity * (1.0f - slowdown);
}

void KnockableProp::registerClass(Registry& r) {
    r.addClass<KnockableProp>("KnockableProp")
        .field("slowdown", &KnockableProp::slowdown)
        .field("minSpeed", &KnockableProp::minSpeed)
        .field("minMass", &KnockableProp::minMass)
        .field("knocked", &KnockableProp::knocked);
}

}  // namespace bl
