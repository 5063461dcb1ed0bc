#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/SceneObject.h"
#include "packages/vehicle/DrivingCamera.h"
#include "packages/vehicle/VehicleController.h"

namespace bl {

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
    snapped = true;
    following = target.id();
    const float dt = static_cast<float>(Time::deltaTime());
    const float t = jump ? 1.0f : 1.0f - std::exp(-std::max(0.0f, followRate) * dt);
    const Vec3 position = object().position() + (goal - object().position()) * t;
    object().setPosition(position);
    const Vec3 view = look - position;
    if (view.x * view.x + view.y * view.y + view.z * view.z < 1e-8f) return;
    const Quat facing = glm::quatLookAtLH(glm::normalize(view), Vec3(0, 1, 0));
    object().setRotation(glm::normalize(glm::slerp(object().rotation(), facing, t)));
}

}  // namespace bl
