#include <algorithm>

#include "engine/World.h"
#include "packages/physics/RigidBody.h"
#include "packages/vehicle/DriveInput.h"
#include "packages/vehicle/DrivingControls.h"
#include "packages/vehicle/VehicleController.h"
#include "vehicle/CarModel.h"

namespace bl {

namespace {
// The vehicle the player drives, as a handle: it reads as empty once its object is gone.
Ref<VehicleController> g_driven;
}  // namespace

VehicleController* VehicleController::driven() {
    return g_driven.get();
}

void VehicleController::update() {
    // The player's controls reach the vehicle the player drives only.
    const DriveInput& input = playerDriveInput();
    const bool mine = g_driven.get() == this;
    throttle = mine ? input.throttle : 0.0f;
    steer = mine ? input.steer : 0.0f;
    brake = mine ? input.brake : 0.0f;
}

void VehicleController::fixedUpdate() {
    const bool driving = enabled() && engineRunning;
    if (driving && !wasDriving_) g_driven = this;
    wasDriving_ = driving;
    auto* body = object().getComponent<RigidBody>();
    if (!body || body->isKinematic) {
        speed = 0;
        return;
    }
    if (!enabled()) throttle = steer = brake = 0.0f;
    const CarHandling handling = CarHandling::fromStats(stats);
    speed = stepCar(*body, object().rotation(), handling, {throttle, steer, brake}, driving,
                    static_cast<float>(Time::fixedDeltaTime()));
}

void VehicleController::onDestroy() {
    if (g_driven.get() == this) g_driven = nullptr;
}

void resetDrivenVehicle() {
    g_driven = nullptr;
}

}  // namespace bl
