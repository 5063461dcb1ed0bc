#include <algorithm>
#include <array>
#include <cmath>

#include "engine/PortableMath.h"
#include "engine/World.h"
#include "fx/SkidMarks.h"
#include "fx/SoundCues.h"
#include "packages/physics/RigidBody.h"
#include "packages/vehicle/CarDamage.h"
#include "packages/vehicle/DriveInput.h"
#include "packages/vehicle/DrivingControls.h"
#include "packages/vehicle/VehicleController.h"
#include "vehicle/CarModel.h"

namespace bl {

namespace {
// The vehicle the player drives, as a handle: it reads as empty once its object is gone.
Ref<VehicleController> g_driven;

// Where each gear runs out, as shares of the car's top speed.
constexpr std::array<float, 5> kGearTops{0.2f, 0.38f, 0.57f, 0.77f, 1.0f};
// Revs just after a change up: the engine's note falls that far at each change.
constexpr float kRevsAfterChange = 0.45f;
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
    handbrake = mine ? input.handbrake : 0.0f;
}

void VehicleController::shiftGears(float topSpeed) {
    const float v = std::abs(speed);
    const float top = std::max(topSpeed, 1.0f);
    int32_t wanted = 1;
    while (wanted < static_cast<int32_t>(kGearTops.size()) &&
           v > kGearTops[static_cast<std::size_t>(wanted - 1)] * top)
        ++wanted;
    // A little hysteresis: it changes down only well below the change up.
    if (wanted < gear && v > kGearTops[static_cast<std::size_t>(wanted - 1)] * top * 0.9f)
        wanted = gear;
    gear = std::clamp(wanted, 1, static_cast<int32_t>(kGearTops.size()));
    const auto g = static_cast<std::size_t>(gear - 1);
    const float from = g == 0 ? 0.0f : kGearTops[g - 1] * top;
    const float to = kGearTops[g] * top;
    const float within = std::clamp((v - from) / std::max(to - from, 0.1f), 0.0f, 1.0f);
    // First gear revs from idle; each later gear from where the change up dropped them.
    const float low = g == 0 ? 0.0f : kRevsAfterChange;
    revs = low + (1.0f - low) * within;
}

void VehicleController::fixedUpdate() {
    const bool driving = enabled() && engineRunning;
    if (driving && !wasDriving_) g_driven = this;
    wasDriving_ = driving;
    auto* body = object().getComponent<RigidBody>();
    if (!body || body->isKinematic) {
        speed = 0;
        revs = 0;
        gear = 1;
        return;
    }
    if (!enabled()) throttle = steer = brake = handbrake = 0.0f;
    CarHandling handling = CarHandling::fromStats(stats);
    if (const auto* damage = object().getComponent<CarDamage>())
        handling.topSpeed *= damage->topSpeedFactor();
    CarSlip slip;
    speed = stepCar(*body, object().rotation(), handling, {throttle, steer, brake, handbrake},
                    driving, static_cast<float>(Time::fixedDeltaTime()), &slip);
    shiftGears(handling.topSpeed);
    screech = slip.screech();
    World& w = world();
    Vec3 forward = object().rotation() * Vec3(0, 0, 1);
    forward.y = 0;
    const float len = portable::hypot(forward.x, forward.z);
    forward = len > 1e-6f ? forward / len : Vec3(0, 0, 1);
    if (screech > 0.05f)
        SoundCues::of(w).hold(SoundLoop::Screech, screech, object().position(), w.clock().realTime);
    tyres_.follow(SkidMarks::of(w), object().position(), forward, screech, w.clock().gameTime);
}

void VehicleController::onDestroy() {
    if (g_driven.get() == this) g_driven = nullptr;
}

void resetDrivenVehicle() {
    g_driven = nullptr;
}

}  // namespace bl
