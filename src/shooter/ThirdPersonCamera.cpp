#include "shooter/ThirdPersonCamera.h"

#include <cmath>

#include "engine/World.h"
#include "packages/shooter/ShooterPlayer.h"
#include "shooter/ShooterPlayerKit.h"

namespace bl {

void ThirdPersonCamera::lateUpdate() {
    SceneObject* who = target.get();
    if (!who) who = object().parent();
    if (!who) return;
    // The aim's yaw and pitch, from the character's kit when it has one.
    const Vec3 f = who->rotation() * Vec3(0, 0, 1);
    const float yaw = glm::degrees(std::atan2(f.x, f.z));
    float pitch = 0;
    if (const auto* player = who->getComponent<ShooterPlayer>()) pitch = player->kit().mover.pitch;
    const float r = glm::radians(yaw);
    const Vec3 forward(std::sin(r), 0, std::cos(r));
    const Vec3 right(std::cos(r), 0, -std::sin(r));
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
        const float k = 1.0f - std::exp(-smoothing * dt);
        at = last_ + (want - last_) * k;
    }
    placed_ = true;
    last_ = at;
    object().setPosition(at);
    // Positive pitch about x looks down.
    object().setEulerAngles(Vec3(tilt - pitch, yaw, 0));
}

void ThirdPersonCamera::registerClass(Registry& r) {
    r.addClass<ThirdPersonCamera>("ThirdPersonCamera")
        .field("target", &ThirdPersonCamera::target)
        .field("distance", &ThirdPersonCamera::distance)
        .field("height", &ThirdPersonCamera::height)
        .field("shoulder", &ThirdPersonCamera::shoulder)
        .field("tilt", &ThirdPersonCamera::tilt)
        .field("smoothing", &ThirdPersonCamera::smoothing);
}

}  // namespace bl
