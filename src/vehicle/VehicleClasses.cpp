// The vehicle package's component classes, as scene files name them.
#include "vehicle/VehicleClasses.h"
#include "engine/Registry.h"
#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/CarDamage.h"
#include "packages/vehicle/DrivingCamera.h"
#include "packages/vehicle/SirenLightBar.h"
#include "packages/vehicle/VehicleController.h"
#include "vehicle/CityTraffic.h"
#include "vehicle/DrivingControlArea.h"
#include "vehicle/DrivingGauges.h"
#include "vehicle/TrafficDriver.h"

namespace bl {

// Fills the registry it is handed with one entry per vehicle component: a class name, then pairs
// of a field name and a member pointer. The first four classes have their field lists spelled out
// here, while the last five are handed the registry and add themselves through their own static
// registerClass. The strings are the names scene files use, so renaming a C++ member means
// changing only the pointer and leaving its string alone.
void registerVehicleClasses(Registry& registry) {
    // Only engineRunning and stats work as settings: VehicleController::update() overwrites
    // throttle, steer, brake and handbrake, and fixedUpdate() recomputes speed, gear and revs, so
    // values loaded for those do not last.
    registry.addClass<VehicleController>("VehicleController")
        .field("engineRunning", &VehicleController::engineRunning)
        .field("stats", &VehicleController::stats)
        .field("throttle", &VehicleController::throttle)
        .field("brake", &VehicleController::brake)
        .field("steer", &VehicleController::steer)
        .field("speed", &VehicleController::speed)
        .field("handbrake", &VehicleController::handbrake)
        .field("gear", &VehicleController::gear)
        .field("revs", &VehicleController::revs)
        .field("screech", &VehicleController::screech);
    registry.addClass<AIDriver>("AIDriver")
        .field("waypoints", &AIDriver::waypoints)
        .field("speed", &AIDriver::speed)
        .field("loop", &AIDriver::loop)
        .field("nextWaypoint", &AIDriver::nextWaypoint)
        .field("fleeDistance", &AIDriver::fleeDistance)
        .field("fleeSpeed", &AIDriver::fleeSpeed)
        .field("rams", &AIDriver::rams)
        .field("coasting", &AIDriver::coasting);
    registry.addClass<SirenLightBar>("SirenLightBar")
        .field("interval", &SirenLightBar::interval)
        .field("left", &SirenLightBar::left)
        .field("right", &SirenLightBar::right);
    registry.addClass<DrivingCamera>("DrivingCamera")
        .field("distance", &DrivingCamera::distance)
        .field("height", &DrivingCamera::height)
        .field("lookHeight", &DrivingCamera::lookHeight)
        .field("followRate", &DrivingCamera::followRate)
        .field("shake", &DrivingCamera::shake)
        .field("lastKick", &DrivingCamera::lastKick)
        .field("pulledIn", &DrivingCamera::pulledIn);
    // A new field for one of these classes belongs in that class's registerClass, not in this
    // list.
    TrafficDriver::registerClass(registry);
    CarDamage::registerClass(registry);
    DrivingControlArea::registerClass(registry);
    DrivingGauges::registerClass(registry);
    CityTraffic::registerClass(registry);
}

}  // namespace bl
