#include "shooter/OnFootWalker.h"

#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "packages/vehicle/VehicleController.h"

namespace bl {

void OnFootWalker::start() {
    mover_.takeFacing(object());
}

void OnFootWalker::update() {
    const auto dt = static_cast<float>(world().clock().deltaTime);
    // The controls are not read either, so a frame without time cannot turn the character.
    if (dt <= 0.0f) return;
    mover_.step(object(), controls_.read(world().input()), walkSpeed, runSpeed, dt);
}

void OnFootWalker::onTriggerEnter(SceneObject& door) {
    if (door.tag() != "thirdperson") return;
    // The car beside the door: the nearest one active in the level.
    SceneObject* car = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (Component* c : world().findAll(typeid(VehicleController))) {
        SceneObject& candidate = c->object();
        if (!candidate.activeInHierarchy()) continue;
        const Vec3 d = candidate.position() - door.position();
        const float distance = std::sqrt(d.x * d.x + d.z * d.z);
        if (distance < nearest) {
            nearest = distance;
            car = &candidate;
        }
    }
    if (!car || nearest > kDoorReach) {
        Log::error("OnFootWalker on " + object().path() + ": no car stands by " + door.path());
        return;
    }
    // As if the car had met its own door: its contact handler hands the level back to it.
    for (const auto& component : car->components()) {
        if (!door.activeInHierarchy() || !car->activeInHierarchy()) break;
        component->onTriggerEnter(door);
    }
}

void OnFootWalker::registerClass(Registry& r) {
    r.addClass<OnFootWalker>("OnFootWalker")
        .field("walkSpeed", &OnFootWalker::walkSpeed)
        .field("runSpeed", &OnFootWalker::runSpeed);
}

}  // namespace bl
