/*
 * Publishes body and collider members to the registry under their scene-file names; members left
 * out here, such as radius or angularDrag, are unknown fields to the scene reader.
 */
#include "platform/Physics.h"

namespace bl {

void RigidBody::registerClass(Registry& r) {
    r.addClass<RigidBody>("RigidBody")
        .field("isKinematic", &RigidBody::isKinematic)
        .field("drag", &RigidBody::drag)
        .field("freezeRotation", &RigidBody::freezeRotation)
        .field("mass", &RigidBody::mass)
        .field("velocity", &RigidBody::velocity);
}

void Collider::registerClass(Registry& r) {
    r.addClass<Collider>("Collider")
        .field("isTrigger", &Collider::isTrigger)
        .field("size", &Collider::size);
}

}  // namespace bl
