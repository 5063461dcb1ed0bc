/*
 * Turns a frame's intent into a heading and a ground-plane velocity, then hands the velocity to a
 * physics body or moves the object itself. The yaw kept in the mover is the authority: takeFacing
 * and faceToward set it, step adds to it and overwrites the object's rotation from it. Walking
 * reads that same yaw through forward and right, so the turn has to come first.
 */
#include "shooter/OnFootMover.h"
#include "engine/PortableMath.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "packages/physics/PhysicsBackend.h"
#include "packages/physics/RigidBody.h"
#include "shooter/OnFootControls.h"

namespace bl {

void OnFootMover::takeFacing(const SceneObject& self) {
    const Vec3 f = self.rotation() * Vec3(0, 0, 1);
    yaw = wrapDegrees(glm::degrees(portable::atan2(f.x, f.z)));
    pitch = 0;
}

void OnFootMover::faceToward(SceneObject& self, const Vec3& target) {
    const Vec3 d = target - self.position();
    // A target directly above or below has no heading, so the old yaw stays.
    if (d.x * d.x + d.z * d.z > 1e-8f) yaw = wrapDegrees(glm::degrees(portable::atan2(d.x, d.z)));
    pitch = 0;
    self.setEulerAngles(Vec3(0, yaw, 0));
}

void OnFootMover::step(SceneObject& self, const OnFootIntent& intent, float walkSpeed,
                       float runSpeed, float dt) {
    yaw = wrapDegrees(yaw + intent.turnDegrees);
    pitch = std::clamp(pitch + intent.pitchDegrees, -kPitchLimit, kPitchLimit);
    self.setEulerAngles(Vec3(0, yaw, 0));
    float x = std::clamp(intent.moveX, -1.0f, 1.0f);
    float z = std::clamp(intent.moveZ, -1.0f, 1.0f);
    const float length = std::sqrt(x * x + z * z);
    // Diagonals are no faster than straight on.
    if (length > 1.0f) {
        // Full input on both axes has length 1.414 and becomes 0.707 each; a half-pushed 0.5 stays
        // as it is and walks at half speed.
        x /= length;
        z /= length;
    }
    const float speed = intent.run ? runSpeed : walkSpeed;
    const Vec3 velocity = length < 1e-4f ? Vec3(0) : (right() * x + forward() * z) * speed;
    // A character with a body of its own walks through the physics world, so that it bumps
    // into things and meets triggers; one without is moved here.
    auto* body = self.getComponent<RigidBody>();
    if (body && !body->isKinematic && PhysicsBackend::current()) {
        // Written even when zero, which is how releasing the controls stops the body.
        body->velocity = velocity;
        return;
    }
    if (length < 1e-4f || !(dt > 0.0f)) return;
    self.setPosition(self.position() + velocity * dt);
}

Vec3 OnFootMover::forward() const {
    const float r = glm::radians(yaw);
    return Vec3(portable::sin(r), 0, portable::cos(r));
}

Vec3 OnFootMover::right() const {
    const float r = glm::radians(yaw);
    return Vec3(portable::cos(r), 0, -portable::sin(r));
}

}  // namespace bl
