#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "fx/SoundCues.h"
#include "packages/vehicle/CarDamage.h"
#include "packages/vehicle/DrivingCamera.h"
#include "packages/vehicle/VehicleController.h"

namespace bl {

namespace {
constexpr float kShakePerSpeed = 0.035f;  // metres of shake per m/s the hit took off
constexpr float kLongestShake = 0.8f;     // metres
constexpr float kShakeFade = 6.0f;        // per second
}  // namespace

void DrivingCamera::lateUpdate() {
    const VehicleController* vehicle = VehicleController::driven();
    if (!vehicle || !vehicle->object().activeInHierarchy()) return;
    const SceneObject& target = vehicle->object();
    Vec3 forward = target.rotation() * Vec3(0, 0, 1);
    forward.y = 0;
    const float len = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    forward = len > 1e-6f ? forward / len : Vec3(0, 0, 1);
    const Vec3 goal = target.position() - forward * distance + Vec3(0, height, 0);
    const Vec3 look = target.position() + Vec3(0, lookHeight, 0);
    // A new vehicle to follow: start right behind it instead of sweeping across the level.
    const bool jump = !snapped || following != target.id();
    // Where it would be without the shake; anyone else who moved it meanwhile is followed.
    if (jump || object().position() != placed_) base_ = object().position();
    snapped = true;
    following = target.id();
    const float dt = static_cast<float>(Time::deltaTime());
    const float t = jump ? 1.0f : 1.0f - std::exp(-std::max(0.0f, followRate) * dt);
    base_ += (goal - base_) * t;

    // A hit shakes the view, harder the more speed it took off, and the shake dies away fast.
    shake *= std::exp(-kShakeFade * dt);
    if (const auto* damage = target.getComponent<CarDamage>()) {
        if (jump) seenImpacts_ = damage->impacts;
        if (damage->impacts != seenImpacts_) {
            seenImpacts_ = damage->impacts;
            lastKick = std::min(kLongestShake, kShakePerSpeed * damage->lastSpeedLoss);
            shake = std::max(shake, lastKick);
        }
    }
    if (shake < 1e-3f) shake = 0;
    // The shake's phase from the clock within an hour: any finite game time gives a finite jolt.
    const auto time = static_cast<float>(std::fmod(Time::time(), 3600.0));
    const Vec3 jolt = shake * Vec3(std::sin(time * 37.0f), 0.6f * std::sin(time * 29.0f + 1.0f),
                                   std::sin(time * 43.0f + 2.0f));
    const Vec3 position = base_ + jolt;
    object().setPosition(position);
    placed_ = object().position();
    SoundCues::of(world()).setListener(position);
    const Vec3 view = look - position;
    if (view.x * view.x + view.y * view.y + view.z * view.z < 1e-8f) return;
    const Quat facing = glm::quatLookAtLH(glm::normalize(view), Vec3(0, 1, 0));
    object().setRotation(glm::normalize(glm::slerp(object().rotation(), facing, t)));
}

}  // namespace bl
