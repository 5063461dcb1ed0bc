/*
 * Turns contacts of the vehicle it sits on into steps of the level. A trigger's tag picks one of
 * three controller routines, which is started on this vehicle's object; hits on an "Ai_Car" feed
 * the ram tally and the chase bar. Both paths get the controller from game(), which logs an unset
 * reference and returns null, and the step that needs it is then left out.
 */
#include "gameplay/PLAYERPOLICE.h"

#include <string>

#include "engine/Log.h"
#include "gameplay/GAMEPLAYPOLICE.h"
#include "gameplay/MissionTally.h"
#include "packages/physics/RigidBody.h"
#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/VehicleController.h"

namespace bl {

GAMEPLAYPOLICE* PLAYERPOLICE::game() {
    GAMEPLAYPOLICE* controller = Game.get();
    if (!controller) Log::error("PLAYERPOLICE on " + object().path() + ": Game is not set");
    return controller;
}

// The two halves are independent: a vehicle without a controller still gets the drag. Nothing in
// this class lowers the drag or restarts the engine afterwards.
void PLAYERPOLICE::stopVehicle() {
    if (auto* controller = object().getComponent<VehicleController>())
        controller->engineRunning = false;
    else
        Log::error("PLAYERPOLICE on " + object().path() + ": no vehicle controller");
    if (auto* body = object().getComponent<RigidBody>())
        body->drag = 30.0f;
    else
        Log::error("PLAYERPOLICE on " + object().path() + ": no physics body");
}

void PLAYERPOLICE::onTriggerEnter(SceneObject& other) {
    const std::string& tag = other.tag();
    if (tag == "cutscenejeep") {
        GAMEPLAYPOLICE* controller = game();
        // Tested before the trigger is switched off, so an unset Game leaves the trigger active.
        if (!controller) return;
        other.setActive(false);
        object().startRoutine(controller->delaycut());
        stopVehicle();
    } else if (tag == "thirdperson") {
        Log::info("Third Person");
        GAMEPLAYPOLICE* controller = game();
        if (!controller) return;
        other.setActive(false);
        object().startRoutine(controller->delaythird());
        if (SceneObject* cam = GAMEPLAYPOLICE::single(controller->CAM, "CAM")) cam->setActive(true);
        // The vehicle comes from the garage index, not from object(). If entry() finds none, it
        // logs that and the branch ends here, with the routine and the camera already started.
        SceneObject* vehicle =
            GAMEPLAYPOLICE::entry(controller->PLAYER, GAMEPLAYPOLICE::vehicleIndex(), "PLAYER");
        if (!vehicle) return;
        if (auto* driving = vehicle->getComponent<VehicleController>())
            driving->setEnabled(true);
        else
            Log::error("PLAYERPOLICE: " + vehicle->path() + " has no vehicle controller");
    } else if (tag == "shootingperson") {
        GAMEPLAYPOLICE* controller = game();
        if (!controller) return;
        other.setActive(false);
        stopVehicle();
        object().startRoutine(controller->delayshoot());
    }
}

void PLAYERPOLICE::onCollisionEnter(SceneObject& other) {
    if (other.tag() != "Ai_Car") return;
    // A ram while the getaway car still runs (stopped, it is no chase any more).
    if (const auto* driver = other.getComponent<AIDriver>(); driver && driver->isActiveAndEnabled())
        MissionTally::countRam(world());
    // Runs for each hit on an "Ai_Car", even when its driver is stopped and the ram went
    // uncounted.
    if (GAMEPLAYPOLICE* controller = game()) controller->DecreaseSliderValue();
}

void PLAYERPOLICE::registerClass(Registry& r) {
    r.addClass<PLAYERPOLICE>("PLAYERPOLICE").field("Game", &PLAYERPOLICE::Game);
}

}  // namespace bl
