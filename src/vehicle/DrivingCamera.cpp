#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/PortableMath.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "fx/SoundCues.h"
#include "packages/physics/Collider.h"
#include "packages/physics/PhysicsBackend.h"
#include "packages/vehicle/CarDamage.h"
#include "packages/vehicle/DrivingCamera.h"
#include "packages/vehicle/VehicleController.h"

namespace bl {

namespace {
constexpr float kWallGap = 0.6f;   // metres kept between the camera and a wall it pulls in for
constexpr float kNearest = 1.5f;   // never nearer the vehicle than this, on the ground
constexpr float kLookOver = 0.6f;  // solids lower than this share of its height are looked over
constexpr float kShakePerSpeed = 0.035f;  // metres of shake per m/s the hit took off
constexpr float kLongestShake = 0.8f;     // metres
constexpr float kShakeFade = 6.0f;        // per second
}  // namespace

const VehicleController* DrivingCamera::vehicleToFollow() {
    const VehicleController* vehicle = VehicleController::driven();
    if (vehicle && vehicle->object().activeInHierarchy()) return vehicle;
    // None driven yet (the engine not started after an opening): the player's vehicle waiting
    // for its engine, so that the view shows the car instead of the sky.
    world().findAll(typeid(VehicleController), found_);
    for (Component* c : found_)
        if (c->isActiveAndEnabled()) return static_cast<const VehicleController*>(c);
    return nullptr;
}

void DrivingCamera::lateUpdate() {
    const VehicleController* vehicle = vehicleToFollow();
    if (!vehicle) return;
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
    const float t = jump ? 1.0f : 1.0f - portable::exp(-std::max(0.0f, followRate) * dt);
    base_ += (goal - base_) * t;
    base_ = clearOfWalls(target, base_);

    // A hit shakes the view, harder the more speed it took off, and the shake dies away fast.
    shake *= portable::exp(-kShakeFade * dt);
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
    const Vec3 jolt =
        shake * Vec3(portable::sin(time * 37.0f), 0.6f * portable::sin(time * 29.0f + 1.0f),
                     portable::sin(time * 43.0f + 2.0f));
    const Vec3 position = base_ + jolt;
    object().setPosition(position);
    placed_ = object().position();
    SoundCues::of(world()).setListener(position);
    const Vec3 view = look - position;
    if (view.x * view.x + view.y * view.y + view.z * view.z < 1e-8f) return;
    const Quat facing = glm::quatLookAtLH(glm::normalize(view), Vec3(0, 1, 0));
    object().setRotation(glm::normalize(glm::slerp(object().rotation(), facing, t)));
}

Vec3 DrivingCamera::clearOfWalls(const SceneObject& target, const Vec3& position) {
    // A wall, a building or a container between the vehicle and the camera: the camera comes
    // in in front of it, on the same line, so the vehicle stays in view.
    const Vec3 from = target.position();
    Vec3 away(position.x - from.x, 0, position.z - from.z);
    const float reach = std::hypot(away.x, away.z);
    pulledIn = false;
    if (reach < 1e-3f) return position;
    away /= reach;
    // What stands lower than the camera's line of sight at it (a bollard, a hedge, a car) is
    // looked over: the ray goes on past it, a few times at most.
    const float lowest = kLookOver * (position.y - from.y);
    RaycastHit hit;
    float start = 0;
    bool blocked = false;
    for (int tries = 0; tries < 4 && !blocked; ++tries) {
        const Vec3 origin(from.x + away.x * start, from.y, from.z + away.z * start);
        if (!Physics::raycast(origin, away, reach + kWallGap - start, hit, false, &target))
            return position;
        hit.distance += start;
        const auto* collider = hit.object->getComponent<Collider>();
        blocked = !collider || collider->size.y >= lowest;
        start = hit.distance + 0.05f;
    }
    if (!blocked) return position;
    const float allowed = std::max(kNearest, hit.distance - kWallGap);
    if (allowed >= reach) return position;
    pulledIn = true;
    return Vec3(from.x + away.x * allowed, position.y, from.z + away.z * allowed);
}

}  // namespace bl
