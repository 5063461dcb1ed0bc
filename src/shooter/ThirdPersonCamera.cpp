#include "shooter/ThirdPersonCamera.h"
#include "engine/PortableMath.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "packages/physics/PhysicsBackend.h"
#include "packages/shooter/ShooterPlayer.h"
#include "shooter/ShooterPlayerKit.h"

namespace bl {

void ThirdPersonCamera::lateUpdate() {
    SceneObject* who = target.get();
    if (!who) who = object().parent();
    if (!who) return;
    // The aim's yaw and pitch, from the character's kit when it has one.
    const Vec3 f = who->rotation() * Vec3(0, 0, 1);
    const float yaw = glm::degrees(portable::atan2(f.x, f.z));
    float pitch = 0;
    if (const auto* player = who->getComponent<ShooterPlayer>()) pitch = player->kit().mover.pitch;
    const float r = glm::radians(yaw);
    const Vec3 forward(portable::sin(r), 0, portable::cos(r));
    const Vec3 right(portable::cos(r), 0, -portable::sin(r));
    const Vec3 want = who->position() + Vec3(0, height, 0) + right * shoulder - forward * distance;
    const auto dt = static_cast<float>(world().clock().deltaTime);
    // Back after being away (its character hidden and shown again): take the place at once.
    const uint64_t frame = world().clock().frame;
    if (frame != lastFrame_ + 1) placed_ = false;
    lastFrame_ = frame;
    // Eased from where it was last put, not from where it is now: as a child of the character it
    // is carried along by every step and turn, which would leave nothing to ease.
    Vec3 at = want;
    if (placed_ && dt <= 0.0f) {
        at = last_;
    } else if (placed_ && smoothing > 0.0f) {
        const float k = 1.0f - portable::exp(-smoothing * dt);
        at = last_ + (want - last_) * k;
    }
    placed_ = true;
    last_ = at;
    object().setPosition(clearOfWalls(*who, at));
    // Positive pitch about x looks down.
    object().setEulerAngles(Vec3(tilt - pitch, yaw, 0));
}

Vec3 ThirdPersonCamera::clearOfWalls(const SceneObject& who, const Vec3& at) {
    // A wall or a parked car between the character and the camera: the camera comes in in
    // front of it, so the character stays in view and the camera never sits inside the car.
    constexpr float kGap = 0.3f, kNearest = 0.5f;
    const Vec3 from = who.position();
    Vec3 away(at.x - from.x, 0, at.z - from.z);
    const float reach = std::hypot(away.x, away.z);
    pulledIn = false;
    if (reach < 1e-3f) return at;
    away /= reach;
    RaycastHit hit;
    if (!Physics::raycast(from, away, reach + kGap, hit, false, &who)) return at;
    const float allowed = std::max(kNearest, hit.distance - kGap);
    if (allowed >= reach) return at;
    pulledIn = true;
    return Vec3(from.x + away.x * allowed, at.y, from.z + away.z * allowed);
}

void ThirdPersonCamera::registerClass(Registry& r) {
    r.addClass<ThirdPersonCamera>("ThirdPersonCamera")
        .field("target", &ThirdPersonCamera::target)
        .field("distance", &ThirdPersonCamera::distance)
        .field("height", &ThirdPersonCamera::height)
        .field("shoulder", &ThirdPersonCamera::shoulder)
        .field("tilt", &ThirdPersonCamera::tilt)
        .field("smoothing", &ThirdPersonCamera::smoothing)
        .field("pulledIn", &ThirdPersonCamera::pulledIn);
}

}  // namespace bl
